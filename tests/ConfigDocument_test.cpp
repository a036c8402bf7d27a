// The reward configuration document: its rules, its faults, the built-in document and the load.
#include "Ppc/PpcManager.h"
#include "Ppc/file/Config.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

// Wraps the children in an XML declaration and a config root. `rootAttributes` follows the tag
// name directly, so it must bring its own leading space; an empty one makes a root without a
// version.
std::string doc(const std::string& children, const std::string& rootAttributes = " version=\"3\"") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config" + rootAttributes + ">" + children + "</config>";
}

// Cells numbered from 1 to `count`, all of type 1, which the model reads as coins. The value grows
// by 100 a cell, so cells(2) pays 100 and 200. No dayTimes is added, and the bonus cases rely on
// that.
std::string cells(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += "<cell><num>" + std::to_string(i) + "</num><type>1</type><probability>5</probability><bvalue>" +
               std::to_string(100 * i) + "</bvalue></cell>";
    return out;
}

// Numbers the goods on from `first`, so goods(5, 4) holds 5 to 8 and follows goods(1, 4) without a
// repeat.
std::string goods(int first, int count) {
    std::string out;
    for (int i = first; i < first + count; ++i)
        out += "<good><num>" + std::to_string(i) + "</num><min>0.5</min><max>1.5</max></good>";
    return out;
}

// One document, the fault it should report if it has one, and the checks on the model it leaves,
// which run in both cases. `name` becomes part of the gtest name, so it must be unique and made of
// letters, digits or underscores.
struct DocCase {
    const char* name;
    std::string text;
    const char* errorAt; // element named in the error; nullptr: the document is clean
    std::function<void(const PpcProperties&)> check;
};

class DocumentRules : public ::testing::TestWithParam<DocCase> {};

TEST_P(DocumentRules, AppliesWhatComesBeforeAFault) {
    const DocCase& c = GetParam();
    // The model is new for each case, so a field the document does not set shows its initial
    // value.
    PpcProperties model;
    auto error = model.parseConfigXml(c.text);
    if (c.errorAt) {
        ASSERT_TRUE(error.has_value()) << "the document should fail";
        EXPECT_EQ(error->element, c.errorAt) << error->what();
    } else {
        // gtest evaluates the streamed message only when the expectation fails, so an empty
        // optional is not dereferenced here.
        EXPECT_FALSE(error.has_value()) << error->what();
    }
    c.check(model);
}

// In the error paths items are counted from 1 within their section, so rule[2] is the second rule.
// A fault in loose content names the element that holds it, and one that concerns the document as
// a whole is placed at (document).
const DocCase kDocCases[] = {
    {"RewardTwiceExtends", doc("<reward>" + goods(1, 4) + "</reward><reward>" + goods(5, 4) + "</reward>"), nullptr,
     [](const PpcProperties& m) {
         // A second reward section adds to the first: 4 goods and 4 more make 8, with number 8
         // last.
         ASSERT_EQ(m.rewardGoods.size(), 8u);
         EXPECT_EQ(m.rewardGoods[7].num, 8);
     }},
    {"StarsTwiceReplaces",
     doc("<stars><star><num>1</num><min>1</min><max>2</max></star><star><num>2</num><min>1</min><max>2</max></star></stars>"
         "<stars><star><num>3</num><min>0.25</min><max>0.75</max></star></stars>"),
     nullptr,
     [](const PpcProperties& m) {
         // Unlike reward, a second stars section starts the list anew, so the first two stars give
         // way to one.
         ASSERT_EQ(m.starPpcs.size(), 1u);
         EXPECT_EQ(m.starPpcs[0], (StarPpc{3, 0.25f, 0.75f}));
     }},
    {"BonusTwiceKeepsOnlyTheSecondCells", doc("<bonus>" + cells(8) + "</bonus><bonus>" + cells(2) + "</bonus>"), nullptr,
     [](const PpcProperties& m) {
         // The two cells of the second section replace the eight of the first and are not added to
         // make 10.
         EXPECT_EQ(m.bonusSpins.size(), 2u);
         EXPECT_EQ(m.BonusSpinDayTimes, 10) << "no dayTimes: the initial allowance stays";
     }},
    {"BonusWithOnlyDayTimesKeepsTheCells",
     doc("<bonus>" + cells(8) + "</bonus><bonus><dayTimes>4</dayTimes></bonus>"), nullptr,
     [](const PpcProperties& m) {
         // A bonus section without cells does not clear the list, so a document can change
         // dayTimes alone.
         EXPECT_EQ(m.bonusSpins.size(), 8u);
         EXPECT_EQ(m.BonusSpinDayTimes, 4);
     }},
    {"CellTypeOnlyOneIsCoins",
     doc("<bonus><cell><num>1</num><type>0</type></cell><cell><num>2</num><type>3</type></cell>"
         "<cell><num>3</num><type>1</type></cell><cell><num>4</num><type>-1</type></cell></bonus>"),
     nullptr,
     [](const PpcProperties& m) {
         // Type 1 alone gives coins. The values 0, 3 and -1 all give PPC, and none of them is a
         // fault.
         ASSERT_EQ(m.bonusSpins.size(), 4u);
         EXPECT_EQ(m.bonusSpins[0].style, CoinPpcStyle::PPC);
         EXPECT_EQ(m.bonusSpins[1].style, CoinPpcStyle::PPC);
         EXPECT_EQ(m.bonusSpins[2].style, CoinPpcStyle::COIN);
         EXPECT_EQ(m.bonusSpins[3].style, CoinPpcStyle::PPC);
     }},
    {"DailyCoinThenPpcIsCash", doc("<daily><day><dnum>2</dnum><coin>5000</coin><ppc>3</ppc></day></daily>"), nullptr,
     [](const PpcProperties& m) {
         // The style follows whichever amount is read last. Here ppc comes after coin, so it is
         // PPC, yet the 5000 coins stay in the model.
         ASSERT_EQ(m.dailyPpcs.size(), 1u);
         EXPECT_EQ(m.dailyPpcs[0], (DailyPpc{2, 5000, 3, CoinPpcStyle::PPC}));
     }},
    {"DailyPpcThenCoinIsCoins", doc("<daily><day><ppc>3</ppc><coin>5000</coin><dnum>2</dnum></day></daily>"), nullptr,
     [](const PpcProperties& m) {
         ASSERT_EQ(m.dailyPpcs.size(), 1u);
         EXPECT_EQ(m.dailyPpcs[0], (DailyPpc{2, 5000, 3, CoinPpcStyle::COIN}));
     }},
    {"RangeOpenAndSingle",
     doc("<ladderRule><rule><curPpc>200~</curPpc><outPpc>5</outPpc><video>1</video></rule>"
         "<rule><curPpc> 1.5 ~ 2 ~ 9</curPpc><outPpc>0.1~</outPpc></rule></ladderRule>"),
     nullptr,
     [](const PpcProperties& m) {
         // An open upper end of curPpc becomes 100000. outPpc gets no such limit: both "5" and
         // "0.1~" leave its maximum at 0. Spaces around the numbers are dropped.
         ASSERT_EQ(m.rules.size(), 2u);
         EXPECT_EQ(m.rules[0], (LadderRule{200, 100000, 5, 0, 1, 0}));
         EXPECT_EQ(m.rules[1], (LadderRule{1.5f, 2, 0.1f, 0, 0, 0})) << "parts after the second are ignored";
     }},
    {"RangeWithoutLowerBound",
     doc("<ladderRule><rule><curPpc>0~5</curPpc></rule><rule><curPpc>~5</curPpc></rule></ladderRule>"),
     "config/ladderRule/rule[2]/curPpc",
     [](const PpcProperties& m) {
         // The empty lower part of "~5" is not taken as 0 but is a fault, and the rule that holds
         // it is not added.
         ASSERT_EQ(m.rules.size(), 1u) << "the rule read before the fault stays";
         EXPECT_EQ(m.rules[0].curPpcMax, 5);
     }},
    {"WhiteBagEmptyKeeps", doc("<whiteBag>1</whiteBag><whiteBag></whiteBag>"), nullptr,
     [](const PpcProperties& m) { EXPECT_TRUE(m.whiteBag); }},
    {"WhiteBagTwoTurnsOff", doc("<whiteBag>1</whiteBag><whiteBag>2</whiteBag>"), nullptr,
     [](const PpcProperties& m) { EXPECT_FALSE(m.whiteBag); }},
    {"WhiteBagNotANumber", doc("<whiteBag>yes</whiteBag>"), "config/whiteBag",
     [](const PpcProperties& m) { EXPECT_FALSE(m.whiteBag); }},
    {"EmptyExchangeBoxGapTimeAborts",
     doc("<chestBoxGapTime>45</chestBoxGapTime><stars><star><num>1</num><min>1</min><max>2</max></star></stars>"
         "<exchangeBoxGapTime></exchangeBoxGapTime><whiteBag>1</whiteBag><daily><day><dnum>1</dnum></day></daily>"),
     "config/exchangeBoxGapTime",
     [](const PpcProperties& m) {
         EXPECT_EQ(m.chestBoxGapTime, 45);
         EXPECT_EQ(m.starPpcs.size(), 1u);
         // An empty exchangeBoxGapTime is a fault, whereas an empty chestBoxGapTime just keeps the
         // earlier value, as the next case shows.
         EXPECT_EQ(m.chestExchangeBoxGapTime, 0);
         EXPECT_FALSE(m.whiteBag) << "nothing after the fault is applied";
         EXPECT_TRUE(m.dailyPpcs.empty());
     }},
    {"EmptyChestBoxGapTimeKeeps", doc("<chestBoxGapTime>45</chestBoxGapTime><chestBoxGapTime></chestBoxGapTime>"),
     nullptr, [](const PpcProperties& m) { EXPECT_EQ(m.chestBoxGapTime, 45); }},
    {"CommentAsThirdChild",
     doc("<whiteBag>1</whiteBag><chestBoxGapTime>30</chestBoxGapTime><!-- tuned --><exchangeBoxGapTime>20</exchangeBoxGapTime>"),
     "config",
     [](const PpcProperties& m) {
         // A comment directly under the root is a fault of the root, so the error names config.
         // The two values before it stay, and the exchangeBoxGapTime after it is not applied.
         EXPECT_TRUE(m.whiteBag);
         EXPECT_EQ(m.chestBoxGapTime, 30);
         EXPECT_EQ(m.chestExchangeBoxGapTime, 0);
     }},
    {"LooseTextInASection",
     doc("<treasureBox><grade><num>5</num><dollor>1</dollor></grade>stray<grade><num>6</num></grade></treasureBox>"),
     "config/treasureBox",
     [](const PpcProperties& m) { EXPECT_EQ(m.treasureBoxes.size(), 1u) << "the grade read before the text stays"; }},
    {"CommentInAnItem", doc("<exchange><item><num>1</num><!-- x --><coin>5</coin></item></exchange>"),
     "config/exchange/item[1]", [](const PpcProperties& m) { EXPECT_TRUE(m.exchanges.empty()); }},
    {"CommentInsideAFieldIsNotText", doc("<chestBoxGapTime>4<!-- x -->5</chestBoxGapTime>"), nullptr,
     [](const PpcProperties& m) { EXPECT_EQ(m.chestBoxGapTime, 45); }},
    {"RootWithoutVersion", doc("<whiteBag>1</whiteBag><chestBoxGapTime>30</chestBoxGapTime>", ""), "config",
     [](const PpcProperties& m) {
         // A root without a version is refused before its sections are read, so even valid
         // children leave no trace.
         EXPECT_FALSE(m.whiteBag);
         EXPECT_EQ(m.chestBoxGapTime, 0);
     }},
    {"RootWithAnotherName", "<settings version=\"3\"><whiteBag>1</whiteBag></settings>", "(document)",
     [](const PpcProperties& m) { EXPECT_FALSE(m.whiteBag); }},
    {"MalformedXml", doc("<whiteBag>1</whiteBag><stars>"), "(document)",
     [](const PpcProperties& m) { EXPECT_FALSE(m.whiteBag) << "a document that does not load applies nothing"; }},
    {"EmptyText", "", "(document)", [](const PpcProperties& m) { EXPECT_TRUE(m.rules.empty()); }},
    {"DecimalThatIsNotANumber",
     doc("<treasureBox><grade><num>5</num><dollor>1.5</dollor></grade><grade><num>6</num><dollor>1,5</dollor></grade></treasureBox>"),
     "config/treasureBox/grade[2]/dollor",
     [](const PpcProperties& m) {
         // The decimal sign is a point, so "1,5" is a fault. Grade 6 is left out whole, although
         // its num came first and was valid.
         ASSERT_EQ(m.treasureBoxes.size(), 1u);
         EXPECT_EQ(m.treasureBoxes[0], (TreasureBox{5, 1.5f}));
     }},
    {"FieldsStartAtZeroAndTheLastOneCounts",
     doc("<stars><star><num>1</num><min>1</min><min>2</min><extra>x</extra><max>3</max></star><star><num>2</num></star>"
         "<note>ignored</note></stars><unknownSection><!-- not read --></unknownSection>"),
     nullptr,
     [](const PpcProperties& m) {
         // Unknown fields, items and sections are skipped, even with a comment inside the section.
         // The repeated min takes its last value, 2, and the second star's absent min and max are
         // 0.
         ASSERT_EQ(m.starPpcs.size(), 2u);
         EXPECT_EQ(m.starPpcs[0], (StarPpc{1, 2, 3}));
         EXPECT_EQ(m.starPpcs[1], (StarPpc{2, 0, 0}));
     }},
    {"SignsAndWhiteSpaceInNumbers",
     doc("<chestBoxGapTime> +45 </chestBoxGapTime><treasureBox><grade><num>-3</num><dollor> +0.5 </dollor></grade></treasureBox>"),
     nullptr,
     [](const PpcProperties& m) {
         // A leading plus and surrounding spaces are accepted, and num may be negative, so -3 is
         // no fault.
         EXPECT_EQ(m.chestBoxGapTime, 45);
         ASSERT_EQ(m.treasureBoxes.size(), 1u);
         EXPECT_EQ(m.treasureBoxes[0], (TreasureBox{-3, 0.5f}));
     }},
    {"WholeNumberWithAFraction", doc("<bonus><dayTimes>2.5</dayTimes></bonus>"), "config/bonus/dayTimes",
     [](const PpcProperties& m) { EXPECT_EQ(m.BonusSpinDayTimes, 10); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocumentRules, ::testing::ValuesIn(kDocCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentVersion, IsHandedOnBeforeTheSectionsAndStaysAfterAFault) {
    PpcProperties model;
    std::vector<std::string> seen;
    // The callback notes whiteBag at the moment of the call. The document sets it to 1, so
    // "whiteBag 0" shows that the version was handed on before that section was applied.
    model.onConfigVersion = [&](int v) { seen.push_back("version " + std::to_string(v) + " whiteBag " + (model.whiteBag ? "1" : "0")); };
    auto error = model.parseConfigXml(doc("<whiteBag>1</whiteBag><exchangeBoxGapTime/>", " version=\"7\""));
    ASSERT_TRUE(error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "version 7 whiteBag 0");

    // A version that is no whole number keeps no version, and the sections still apply.
    for (const char* bad : {"seven", "7.5", "+-7", ""}) {
        seen.clear();
        // The model is used again and whiteBag is still true from the parse before. Without this
        // reset the last expectation would pass even if no section had been applied.
        model.whiteBag = false;
        EXPECT_FALSE(model.parseConfigXml(doc("<whiteBag>1</whiteBag>", std::string(" version=\"") + bad + "\""))) << bad;
        EXPECT_TRUE(seen.empty()) << bad;
        EXPECT_TRUE(model.whiteBag) << bad;
    }
}

TEST(DocumentErrors, AreLogged) {
    std::vector<std::string> lines;
    int token = engine::Log::Subscribe([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    PpcProperties model;
    model.parseConfigXml(doc("<daily><day><dnum>x</dnum></day></daily>"));
    // The callback refers to the local `lines`, so it has to be removed before the test ends.
    engine::Log::Unsubscribe(token);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "parseConfigXml Err:\"x\" is not a whole number (at config/daily/day[1]/dnum)");
}

// The built-in document, table by table.
void expectFallbackModel(const PpcProperties& m) {
    // Used for the direct parse and for the load, so both must give the same model. A change to a
    // value in Config::XML has to be made here too, and in the CheckConfig tests where they repeat
    // it.
    EXPECT_TRUE(m.whiteBag);
    EXPECT_EQ(m.chestBoxGapTime, 60);
    EXPECT_EQ(m.chestExchangeBoxGapTime, 60);
    EXPECT_EQ(m.BonusSpinDayTimes, 0);
    using S = CoinPpcStyle;
    // The fields are num, coin, ppc and style. Odd days pay PPC and even days pay coins, with the
    // other amount at 0.
    EXPECT_EQ(m.dailyPpcs, (std::vector<DailyPpc>{{1, 0, 15, S::PPC},
                                                  {2, 5000, 0, S::COIN},
                                                  {3, 0, 15, S::PPC},
                                                  {4, 8000, 0, S::COIN},
                                                  {5, 0, 25, S::PPC},
                                                  {6, 12000, 0, S::COIN},
                                                  {7, 0, 50, S::PPC}}));
    EXPECT_EQ(m.starPpcs, (std::vector<StarPpc>{{1, 0.01f, 0.5f}, {2, 0.5f, 1}, {3, 1, 1.5f}}));
    EXPECT_EQ(m.rewardGoods,
              (std::vector<RewardGood>{{1, 0.01f, 0.5f}, {2, 0.01f, 0.5f}, {3, 0.01f, 0.5f}, {4, 0.01f, 0.5f}}));
    EXPECT_EQ(m.treasureBoxes, (std::vector<TreasureBox>{{5, 50}, {10, 30}, {20, 20}, {30, 20}, {40, 10}, {50, 15},
                                                         {60, 12}, {70, 11}, {80, 10}, {90, 8}, {100, 5}, {1000, 10}}));
    EXPECT_EQ(m.bonusSpins, (std::vector<BonusSpin>{{1, 2000, S::COIN, 10},
                                                    {2, 6.6f, S::PPC, 10},
                                                    {3, 5.1f, S::PPC, 15},
                                                    {4, 1500, S::COIN, 15},
                                                    {5, 8.7f, S::PPC, 15},
                                                    {6, 10.2f, S::PPC, 15},
                                                    {7, 2500, S::COIN, 15},
                                                    {8, 2.1f, S::PPC, 15}}));
    ASSERT_EQ(m.exchanges.size(), 8u);
    // The eight items differ only in num, which runs from 1 to 8. An unset type is nullopt here
    // and null in the output of --check-config.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.exchanges[size_t(i)], (Exchange{i + 1, 100, 295500, std::nullopt}));
    // Each curPpc range begins where the one before it ends: 0 to 5, 5 to 50, and so on up to 200
    // to 100000. After the two ranges come video and resultPpc.
    EXPECT_EQ(m.rules, (std::vector<LadderRule>{{0, 5, 2, 5, 0, 0},
                                                {5, 50, 1, 3, 1, 0},
                                                {50, 100, 1, 2, 1, 0},
                                                {100, 150, 0.7f, 3, 1, 0},
                                                {150, 200, 0.5f, 2, 1, 0},
                                                {200, 100000, 0.1f, 2, 1, 0}}));
}

TEST(BuiltInDocument, IsTheFallbackTable) {
    PpcProperties model;
    int version = 0;
    model.onConfigVersion = [&](int v) { version = v; };
    auto error = model.parseConfigXml(Config::XML);
    EXPECT_FALSE(error) << error->what();
    EXPECT_EQ(version, 3);
    expectFallbackModel(model);
}

// Runs sequences for the load tests.
class Runner : public engine::Component {};

// Goes through the PpcManager and PpcProperties singletons, where the tests above parse into a
// model of their own. `finished` counts the finish events, so a load that signals twice is
// noticed.
class ConfigLoad : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        finishToken = PpcManager::Instance().onParseConfigFinish.Subscribe([this] { ++finished; });
        runner = engine::GameObject::Create("Loader")->AddComponent<Runner>();
    }
    void TearDown() override {
        // The subscribed lambda holds `this`, so the subscription is dropped before the base class
        // takes the world down.
        finishToken.reset();
        WorldFixture::TearDown();
    }
    // Puts a document where the load looks for its cache, so it has to run before initConfig is
    // started. An ofstream creates no directories, so the folder must already exist.
    void writeCache(const std::string& text) {
        std::ofstream out(PpcProperties::Instance().getConfigPath(), std::ios::binary);
        out << text;
    }
    int finished = 0;
    engine::Subscription finishToken;
    Runner* runner = nullptr;
};

TEST_F(ConfigLoad, FreshInstallationUsesTheBuiltInDocument) {
    PpcProperties& config = PpcProperties::Instance();
    EXPECT_EQ(config.getConfigPath(), dir->path() + "/SaveFiles/config_num.xml");
    // The load is a sequence driven by frames, so neither the flag nor the event shows up until
    // Frames has run.
    runner->StartSequence(PpcManager::Instance().initConfig());
    EXPECT_FALSE(PpcManager::Instance().checkParseConfigFinish()) << "the load ends a frame after the parse";
    EXPECT_EQ(finished, 0);
    Frames(2);
    EXPECT_TRUE(PpcManager::Instance().checkParseConfigFinish());
    EXPECT_EQ(finished, 1);
    expectFallbackModel(config);
    EXPECT_EQ(PpcManager::Instance().getCheckBoxCountDownTime(), 60);
    EXPECT_EQ(PpcManager::Instance().getCheckExchangeBoxCountDownTime(), 60);
    EXPECT_TRUE(PpcManager::Instance().checkWhiteBag());
    EXPECT_EQ(PpcManager::Instance().GetBonusSpinMaxTimes(), 0);
}

TEST_F(ConfigLoad, CachedDocumentReplacesTheBuiltInOneWhole) {
    writeCache(doc("<chestBoxGapTime>90</chestBoxGapTime><stars><star><num>1</num><min>1</min><max>2</max></star></stars>"));
    runner->StartSequence(PpcManager::Instance().initConfig());
    Frames(2);
    PpcProperties& config = PpcProperties::Instance();
    EXPECT_TRUE(config.isParseConfigFinish);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(config.chestBoxGapTime, 90);
    EXPECT_EQ(config.starPpcs.size(), 1u);
    EXPECT_FALSE(config.whiteBag) << "nothing of the built-in document is merged in";
    EXPECT_TRUE(config.treasureBoxes.empty());
    // The cached document has no bonus section, so the initial 10 stays and not the 0 of the
    // built-in document.
    EXPECT_EQ(config.BonusSpinDayTimes, 10);
}

TEST_F(ConfigLoad, UnreadableCacheStillEndsTheLoad) {
    // An empty file exists but does not parse. The load must still set its flag and signal once,
    // or code waiting for it would hang. The empty rules show that the built-in document does not
    // step in.
    writeCache("");
    runner->StartSequence(PpcManager::Instance().initConfig());
    Frames(2);
    EXPECT_TRUE(PpcProperties::Instance().isParseConfigFinish);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(PpcProperties::Instance().rules.empty());
    bool logged = false;
    // rfind with position 0 can match only at the start of the line, so this tests for a prefix.
    for (auto& line : logLines) logged |= line.rfind("parseConfigXml Err:", 0) == 0;
    EXPECT_TRUE(logged);
}

} // namespace
