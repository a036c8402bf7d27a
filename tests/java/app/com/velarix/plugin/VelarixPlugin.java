package com.velarix.plugin;

import com.hexmerge.engine.NativeMessages;
import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the ad plugin: records every call with its arguments as Java received them,
 * and answers some as the plugin does, through the engine's native messages.
 */
public final class VelarixPlugin {
    private static final String TARGET = "VelarixCallbackManager";
    private static final List<String> calls = new ArrayList<>();
    private static String initFailure;
    private static String lastEvent = "";
    private static Thread lastCaller;

    private VelarixPlugin() {}

    private static synchronized void record(String call) {
        calls.add(call);
        lastCaller = Thread.currentThread();
    }

    private static void answer(String method, String text) {
        NativeMessages.send(TARGET, method, text);
    }

    // What the test reads and sets.

    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static synchronized void failInit(String message) {
        initFailure = message;
    }

    /** The last event name as code points, to see what Java made of the game's UTF-8. */
    public static synchronized String lastEventCodePoints() {
        StringBuilder out = new StringBuilder();
        lastEvent.codePoints().forEach(c -> out.append(out.length() == 0 ? "" : " ").append(String.format("U+%04X", c)));
        return out.toString();
    }

    public static synchronized String lastCallerName() {
        return lastCaller == null ? "" : lastCaller.getName();
    }

    public static synchronized boolean lastCallerAlive() {
        return lastCaller != null && lastCaller.isAlive();
    }

    // The plugin's methods.

    public static void init(String version) {
        record("init(" + version + ")");
        String failure;
        synchronized (VelarixPlugin.class) {
            failure = initFailure;
        }
        if (failure != null) {
            answer("onPluginInitFailed", failure);
            return;
        }
        answer("onPluginInitSuccess", "");
        answer("onStuffTurnChanged", "True");
        answer("onInviteCode", "INV-\u00e9\ud83c\udf81");
    }

    public static void showBannerAd(int position) {
        record("showBannerAd(" + position + ")");
    }

    public static void dismissBannerAd() {
        record("dismissBannerAd()");
    }

    public static boolean hasInterstitialAd(String gameEntry) {
        record("hasInterstitialAd(" + gameEntry + ")");
        return gameEntry.equals("ready");
    }

    public static void showInterstitialAd(String gameEntry) {
        record("showInterstitialAd(" + gameEntry + ")");
        if (gameEntry.equals("broken")) throw new IllegalStateException("no interstitial for " + gameEntry);
        answer("onInterstitialAdShow", gameEntry);
    }

    public static boolean hasRewardedVideoAd(String gameEntry) {
        record("hasRewardedVideoAd(" + gameEntry + ")");
        return !gameEntry.isEmpty();
    }

    public static void showRewardedVideoAd(String gameEntry) throws InterruptedException {
        record("showRewardedVideoAd(" + gameEntry + ")");
        // The ad network answers on a thread of its own.
        Thread network = new Thread(() -> {
            answer("onRewardedVideoAdPlayStart", gameEntry);
            answer("onReward", gameEntry);
            answer("onRewardedVideoAdClosed", gameEntry);
        }, "ad-network");
        network.start();
        network.join();
    }

    public static void logEvent(String name) {
        record("logEvent(" + name + ")");
        synchronized (VelarixPlugin.class) {
            lastEvent = name;
        }
    }

    public static void logEventStatus(String name, String value) {
        record("logEventStatus(" + name + ", " + value + ")");
    }

    public static void logEventNormal(String name, String data) {
        record("logEventNormal(" + name + ", " + data + ")");
    }

    public static void reportError(String msg) {
        record("reportError(" + msg + ")");
    }

    public static void onEvent(String eventName) {
        record("onEvent(" + eventName + ")");
    }

    public static void onEvent(String eventName, String value) {
        record("onEvent(" + eventName + ", " + value + ")");
    }

    public static void onEventMap(String eventName, String data) {
        record("onEventMap(" + eventName + ", " + data + ")");
    }

    public static void onEventValue(String eventName, String data, int value) {
        record("onEventValue(" + eventName + ", " + data + ", " + value + ")");
    }

    public static boolean isBillingInitSuccess() {
        record("isBillingInitSuccess()");
        return true;
    }

    public static void launchBillingFlow(String productId) {
        record("launchBillingFlow(" + productId + ")");
    }

    public static void consumeBillingIapPurchase(String orderId) {
        record("consumeBillingIapPurchase(" + orderId + ")");
    }
}
