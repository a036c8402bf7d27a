package com.hexmerge.test;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * On the system class path, like Android's framework: it makes the activity from the app's
 * classes, which only the activity's own class loader can find, as on a phone.
 */
public final class TestHost {
    private TestHost() {}

    public static Object newActivity(String appClassDir) throws Exception {
        URL[] urls = {new File(appClassDir).toURI().toURL()};
        ClassLoader app = new URLClassLoader(urls, TestHost.class.getClassLoader());
        return app.loadClass("com.hexmerge.test.TestActivity").getDeclaredConstructor().newInstance();
    }
}
