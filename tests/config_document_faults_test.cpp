// Reward documents a hostile server or a broken cache may hand over: deep nesting, text the
// XML parser lets through, odd numbers and versions; and a document read once per run.
#include "support/TestWorld.h"

#include "Ppc/PpcManager.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <fstream>

using testing_support::WorldFixture;

namespace {

std::string doc(const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config version=\"3\">" + children + "</config>";
}

TEST(DocumentFaults, MalformedTextThatTheParserLetsThroughIsMalformed) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"duplicate attribute", "<config version=\"3\" version=\"4\"><whiteBag>1</whiteBag></config>"},
        {"duplicate attribute below", doc("<reward a=\"1\" a=\"2\"></reward><whiteBag>1</whiteBag>")},
        {"text after the root", doc("<whiteBag>1</whiteBag>") + "trailing words"},
        {"invalid UTF-8", doc("<whiteBag>1</whiteBag><note>\xff\xfe</note>")},
        {"overlong UTF-8", doc("<whiteBag>1</whiteBag><note>\xc0\xaf</note>")},
        {"unescaped ampersand", doc("<whiteBag>1</whiteBag><note>salt & pepper</note>")},
        {"unknown entity", doc("<whiteBag>1</whiteBag><note>&nbsp;</note>")},
    };
    for (auto& c : cases) {
        PpcProperties model;
        auto error = model.parseConfigXml(c.text);
        ASSERT_TRUE(error) << c.name;
        EXPECT_NE(error->what().find("malformed XML"), std::string::npos) << c.name << ": " << error->what();
        EXPECT_FALSE(model.whiteBag) << "nothing applied: " << c.name;
    }
    // What is allowed stays allowed.
    PpcProperties model;
    EXPECT_FALSE(model.parseConfigXml(doc("<whiteBag>1</whiteBag><note><!-- a & b --><![CDATA[x & y]]>&amp;&#38;&#x26;é</note>")));
    EXPECT_TRUE(model.whiteBag);
}

TEST(DocumentFaults, OneSignOnlyMakesANumber) {
    for (const char* bad : {"+-42", "-+42", "++42", "--42", "+"}) {
        PpcProperties model;
        EXPECT_TRUE(model.parseConfigXml(doc(std::string("<chestBoxGapTime>") + bad + "</chestBoxGapTime>"))) << bad;
        EXPECT_EQ(model.chestBoxGapTime, 0) << bad;
        EXPECT_TRUE(model.parseConfigXml(doc(std::string("<treasureBox><grade><dollor>") + bad + "</dollor></grade></treasureBox>")))
            << bad;
    }
    PpcProperties model;
    EXPECT_FALSE(model.parseConfigXml(doc("<chestBoxGapTime>+42</chestBoxGapTime>")));
    EXPECT_EQ(model.chestBoxGapTime, 42);
}

TEST(DocumentFaults, AFieldNestedDeepInsideIsReadWithoutExhaustingTheStack) {
    const int depth = 200000;
    std::string deep;
    deep.reserve(depth * 7);
    for (int i = 0; i < depth; ++i) deep += "<a>";
    deep += "7";
    for (int i = 0; i < depth; ++i) deep += "</a>";
    PpcProperties model;
    EXPECT_FALSE(model.parseConfigXml(doc("<chestBoxGapTime>" + deep + "</chestBoxGapTime>")));
    EXPECT_EQ(model.chestBoxGapTime, 7);
}

struct Runner : engine::Component {};

class LoadOnce : public WorldFixture {};

TEST_F(LoadOnce, ASecondLoadInTheRunAppliesNothingTwiceAndStillEnds) {
    auto* runner = engine::GameObject::Create("Loader")->AddComponent<Runner>();
    int finished = 0;
    auto heard = PpcManager::Instance().onParseConfigFinish.Subscribe([&] { ++finished; });
    for (int stage = 1; stage <= 3; ++stage) {
        runner->StartSequence(PpcManager::Instance().initConfig());
        Frames(2);
        EXPECT_EQ(finished, stage) << "each asking screen hears the end of the load";
        EXPECT_EQ(PpcProperties::Instance().rewardGoods.size(), 4u) << "stage " << stage;
    }
}

} // namespace
