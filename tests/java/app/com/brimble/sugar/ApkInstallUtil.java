package com.brimble.sugar;

import java.util.ArrayList;
import java.util.List;

/** Stands in for the package-install helper: records the packages it is handed. */
public class ApkInstallUtil {
    private static final List<String> installed = new ArrayList<>();
    private static int made;

    public ApkInstallUtil() {
        synchronized (ApkInstallUtil.class) {
            ++made;
        }
    }

    public void ApkInstall(String path) {
        if (path.endsWith(".unsigned")) throw new SecurityException("not signed with the app's certificate: " + path);
        synchronized (ApkInstallUtil.class) {
            installed.add(path);
        }
    }

    public static synchronized String takeInstalled() {
        String all = String.join("\n", installed);
        installed.clear();
        return all;
    }

    public static synchronized int made() {
        return made;
    }
}
