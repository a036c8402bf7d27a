package com.hexmerge.test;

/** Stands in for the app's activity: the engine only asks it for its class loader. */
public final class TestActivity {
    @Override
    public String toString() {
        return "TestActivity";
    }
}
