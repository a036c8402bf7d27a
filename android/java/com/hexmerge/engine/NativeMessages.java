package com.hexmerge.engine;

/**
 * The way Java code (the ad plugin, the package installer) answers the game: a message to a
 * named object of the game and one of its methods, with one text. Any thread may send; the
 * game delivers it on its main thread at the start of the next frame. The native side is
 * registered by the engine when it starts.
 */
public final class NativeMessages {
    private NativeMessages() {}

    public static native void send(String objectName, String methodName, String text);
}
