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

// Feeds small XML strings to PpcProperties::parseConfigXml and checks what comes back: a result
// that tests true is an error, a false one means the document was accepted. doc() supplies the
// declaration and a version 3 root, so a case spells out just the children it is about. The
// parsing tests use a fresh local model, which keeps values from leaking between cases. The
// repeated-load test instead goes through the shared PpcManager and PpcProperties instances, with
// a component running the load over frames.
std::string doc(const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config version=\"3\">" + children + "</config>";
}

// In five of the seven cases whiteBag stands before the broken part, so a parser that applied
// fields while still scanning would already have set it when the fault turned up.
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
        // ASSERT rather than EXPECT, because the following lines dereference the error.
        ASSERT_TRUE(error) << c.name;
        EXPECT_NE(error->what().find("malformed XML"), std::string::npos) << c.name << ": " << error->what();
        EXPECT_FALSE(model.whiteBag) << "nothing applied: " << c.name;
    }
    // What is allowed stays allowed.
    PpcProperties model;
    // A bare ampersand is legal inside a comment or CDATA; &amp;, &#38; and &#x26; are three
    // spellings of the same character, as 0x26 is 38.
    EXPECT_FALSE(model.parseConfigXml(doc("<whiteBag>1</whiteBag><note><!-- a & b --><![CDATA[x & y]]>&amp;&#38;&#x26;é</note>")));
    EXPECT_TRUE(model.whiteBag);
}

TEST(DocumentFaults, OneSignOnlyMakesANumber) {
    // Two signs in each order and pairing, then a sign with no digits after it.
    for (const char* bad : {"+-42", "-+42", "++42", "--42", "+"}) {
        PpcProperties model;
        EXPECT_TRUE(model.parseConfigXml(doc(std::string("<chestBoxGapTime>") + bad + "</chestBoxGapTime>"))) << bad;
        // The refused text leaves the field at its initial 0, not at 42 or -42.
        EXPECT_EQ(model.chestBoxGapTime, 0) << bad;
        // The same strings again through a money field, so both number readers have to refuse
        // them.
        EXPECT_TRUE(model.parseConfigXml(doc(std::string("<treasureBox><grade><dollor>") + bad + "</dollor></grade></treasureBox>")))
            << bad;
    }
    PpcProperties model;
    EXPECT_FALSE(model.parseConfigXml(doc("<chestBoxGapTime>+42</chestBoxGapTime>")));
    EXPECT_EQ(model.chestBoxGapTime, 42);
}

// A reader that called itself once per level would need 200,000 stack frames here; the value sits
// at the innermost level.
TEST(DocumentFaults, AFieldNestedDeepInsideIsReadWithoutExhaustingTheStack) {
    const int depth = 200000;
    std::string deep;
    // "<a>" and "</a>" take 3 + 4 = 7 characters a level, 1,400,000 for the whole nest.
    deep.reserve(depth * 7);
    for (int i = 0; i < depth; ++i) deep += "<a>";
    deep += "7";
    for (int i = 0; i < depth; ++i) deep += "</a>";
    PpcProperties model;
    EXPECT_FALSE(model.parseConfigXml(doc("<chestBoxGapTime>" + deep + "</chestBoxGapTime>")));
    EXPECT_EQ(model.chestBoxGapTime, 7);
}

// Adds nothing to Component; it exists so that the test has an object on which to call
// StartSequence.
struct Runner : engine::Component {};

class LoadOnce : public WorldFixture {};

TEST_F(LoadOnce, ASecondLoadInTheRunAppliesNothingTwiceAndStillEnds) {
    auto* runner = engine::GameObject::Create("Loader")->AddComponent<Runner>();
    int finished = 0;
    auto heard = PpcManager::Instance().onParseConfigFinish.Subscribe([&] { ++finished; });
    // Three loads in one process; the counter must rise by exactly one per load, so finished
    // equals stage.
    for (int stage = 1; stage <= 3; ++stage) {
        runner->StartSequence(PpcManager::Instance().initConfig());
        Frames(2);
        EXPECT_EQ(finished, stage) << "each asking screen hears the end of the load";
        // Still 4 goods after stages 2 and 3; a load that appended to the list again would give 8,
        // then 12.
        EXPECT_EQ(PpcProperties::Instance().rewardGoods.size(), 4u) << "stage " << stage;
    }
}

} // namespace

namespace {

// The expected path counts elements from 1, so day[1] is the first day. A cell's limit depends on
// its type: 9,000,000 passes with type 1, while 15,000 is refused with type 2. The accepted rows
// include the exact bounds 0, 10,000 and 10,000,000, and a range with an open end.
TEST(DocumentFaults, APrizeOutsideWhatAPayoutCanBeIsRefusedWithItsPath) {
    struct Case {
        const char* name;
        std::string children;
        const char* element; // nullptr: accepted
    } cases[] = {
        {"the largest float as a daily prize", "<daily><day><dnum>1</dnum><ppc>3.4e38</ppc></day></daily>",
         "config/daily/day[1]/ppc"},
        {"a negative chest", "<treasureBox><grade><num>1</num><dollor>-0.01</dollor></grade></treasureBox>",
         "config/treasureBox/grade[1]/dollor"},
        {"a star over 10,000 dollars", "<stars><star><num>1</num><min>1</min><max>10000.5</max></star></stars>",
         "config/stars/star[1]/max"},
        {"a reward good over 10,000 dollars", "<reward><good><num>1</num><min>20000</min></good></reward>",
         "config/reward/good[1]/min"},
        {"coins over 10,000,000", "<daily><day><dnum>1</dnum><coin>10000001</coin></day></daily>",
         "config/daily/day[1]/coin"},
        {"negative coins for an exchange", "<exchange><item><num>1</num><coin>-5</coin></item></exchange>",
         "config/exchange/item[1]/coin"},
        {"a coin cell over 10,000,000",
         "<bonus><cell><num>1</num><bvalue>20000000</bvalue><type>1</type></cell></bonus>", "config/bonus/cell[1]/bvalue"},
        {"a cash cell over 10,000 dollars", "<bonus><cell><num>1</num><type>2</type><bvalue>15000</bvalue></cell></bonus>",
         "config/bonus/cell[1]/bvalue"},
        {"a ladder payout over 10,000 dollars", "<ladderRule><rule><curPpc>0~50</curPpc><outPpc>1~20000</outPpc></rule></ladderRule>",
         "config/ladderRule/rule[1]/outPpc"},
        {"the largest prizes", "<daily><day><dnum>1</dnum><ppc>10000</ppc></day><day><dnum>2</dnum><coin>10000000</coin></day></daily>"
         "<bonus><cell><num>1</num><type>1</type><bvalue>9000000</bvalue></cell></bonus>",
         nullptr},
        {"prizes of 0", "<treasureBox><grade><num>1</num><dollor>0</dollor></grade></treasureBox>"
         "<ladderRule><rule><curPpc>200~</curPpc><outPpc>0~</outPpc></rule></ladderRule>",
         nullptr},
    };
    for (auto& c : cases) {
        PpcProperties model;
        auto error = model.parseConfigXml(doc(c.children));
        if (!c.element) {
            // The message is built only if the expectation fails, which is when error is set, so
            // what() is not reached on an accepted document.
            EXPECT_FALSE(error) << c.name << ": " << error->what();
            continue;
        }
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->element, c.element) << c.name;
        // The match stops before the upper bound, so one check serves both cash and coin limits.
        EXPECT_NE(error->message.find("is not a prize of 0 to"), std::string::npos) << c.name << ": " << error->message;
    }
}

} // namespace
