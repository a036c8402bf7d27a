// Redemption records and their day timeline, on the real preference store.
#include "support/TestWorld.h"

#include "Ppc/ExchangeTimeline.h"
#include "Ppc/PpcManager.h"
#include "engine/DateTime.h"
#include "engine/PlayerPrefs.h"

using namespace engine;
using testing_support::WorldFixture;

namespace {

// Moves the clock to chosen moments and checks what a redemption reports at each one. A tier is
// stamped with the current time when it is saved, and its status follows from the time elapsed
// since then: three days in the first phase, five in the second, then done. The record list keeps
// its requests in one preference string and works out each row's status again on every read, so a
// test can step the clock and read the same rows again. Clock and store are shared state, so the
// clock has to be set before the call that stamps or evaluates.
class ExchangeRecords : public WorldFixture {};

// The stamp stays at 1 March 10:00 while the clock moves. Three days later, on 4 March 10:00:00,
// the phase changes on that exact second, as the pair 09:59:59 and 10:00:00 shows. Five more days
// lead to 9 March 10:00.
TEST_F(ExchangeRecords, TimelineByElapsedDays) {
    struct Case {
        DateTime now;
        int status;
        // When the current phase ends, or empty once no further phase follows.
        const char* target;
    } cases[] = {
        {DateTime::FromCivil(2024, 3, 3, 10, 0, 0), ExchangeTimeline::Processing, "2024/03/04 10:00:00"},
        {DateTime::FromCivil(2024, 3, 4, 9, 59, 59), ExchangeTimeline::Processing, "2024/03/04 10:00:00"},
        {DateTime::FromCivil(2024, 3, 4, 10, 0, 0), ExchangeTimeline::Pending, "2024/03/09 10:00:00"},
        {DateTime::FromCivil(2024, 3, 6, 10, 0, 0), ExchangeTimeline::Pending, "2024/03/09 10:00:00"},
        {DateTime::FromCivil(2024, 3, 9, 10, 0, 1), ExchangeTimeline::Succeed, ""},
        {DateTime::FromCivil(2024, 3, 10, 10, 0, 0), ExchangeTimeline::Succeed, ""},
        {DateTime::FromCivil(2024, 2, 20, 10, 0, 0), ExchangeTimeline::Processing, "2024/03/04 10:00:00"}, // clock set back
    };
    for (const Case& c : cases) {
        Clock::Set(c.now);
        auto e = ExchangeTimeline::Evaluate("2024/03/01 10:00:00");
        // Stops the test here on an empty result, because the next lines dereference it.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->status, c.status) << c.now.ToString();
        EXPECT_EQ(e->target, c.target) << c.now.ToString();
    }
}

// Two days and half a second has zero whole hours, minutes and seconds, and half a second has zero
// in every whole unit. A test of single components would call either one over, so the total span
// has to decide.
TEST_F(ExchangeRecords, CountdownEndsOnlyWhenTheWholeSpanIsGone) {
    EXPECT_FALSE(ExchangeTimeline::CountdownOver(TimeSpan::FromSeconds(1)));
    EXPECT_FALSE(ExchangeTimeline::CountdownOver(TimeSpan::FromSeconds(2 * 86400 + 0.5))) << "a whole-day mark";
    EXPECT_FALSE(ExchangeTimeline::CountdownOver(TimeSpan::FromSeconds(0.5)));
    EXPECT_TRUE(ExchangeTimeline::CountdownOver(TimeSpan::FromSeconds(0)));
    EXPECT_TRUE(ExchangeTimeline::CountdownOver(TimeSpan::FromSeconds(-3 * 3600))) << "a late tick still ends it";
}

TEST_F(ExchangeRecords, StampsStatusesAndTheirOrder) {
    auto& ppc = PpcManager::Instance();
    auto tiers = ppc.getExchangeNews();
    ASSERT_EQ(tiers.size(), 5u);
    Clock::Set(DateTime::FromCivil(2024, 3, 1, 10, 0, 0));
    // Tier 1 is saved before tier 0 so that the order text shows saving order, "1-0", and not tier
    // order.
    ppc.saveExchangeNewsTime(tiers[1]);
    ppc.saveExchangeNewsTime(tiers[0]);
    EXPECT_EQ(ppc.getExchangeNewOrderIndex(), "1-0");
    EXPECT_EQ(ppc.getExchangeNewsTime(tiers[1]), "2024/03/01 10:00:00");
    EXPECT_EQ(ppc.getExchangeNewStatus(tiers[0]), 1);
    // Moves the tier from status 1 to 2 and appends its index again, so one tier can appear more
    // than once in the order text.
    ppc.saveExchangeNewStatus(tiers[1]);
    EXPECT_EQ(ppc.getExchangeNewOrderIndex(), "1-0-1");
    EXPECT_EQ(ppc.getExchangeNewStatus(tiers[1]), 2);
    EXPECT_EQ(ppc.getExchangeNewsTime(tiers[2]), "");
    EXPECT_EQ(PlayerPrefs::GetInt("k_exe_nw_recrd_tims_1", 0), 2) << "under its own key";
    EXPECT_EQ(ppc.getAddDayByStatus(1), 3);
    EXPECT_EQ(ppc.getAddDayByStatus(2), 5);
    EXPECT_EQ(ppc.getAddDayByStatus(3), 0);
    // The sum of the three phases, 3 + 5 + 0, which is also the day on which the timeline reaches
    // its last status.
    EXPECT_EQ(ppc.getExchangNewStatusTotalDays(), 8);
}

TEST_F(ExchangeRecords, TheListGivesCashRequestsTheTiersTimelineAndGiftCardsItsOwn) {
    auto& ppc = PpcManager::Instance();
    EXPECT_FALSE(ppc.checkExchangeRecord());
    EXPECT_TRUE(ppc.getExchangeRecordModels().empty());
    Clock::Set(DateTime::FromCivil(2024, 3, 1, 10, 0, 0));
    ppc.saveExchangeRecord("PayPal", "$200");
    Clock::Set(DateTime::FromCivil(2024, 3, 2, 10, 0, 0));
    ppc.saveExchangeRecord("Steam", "$100");
    // Rows are joined by "-" and fields by "|". The stored stamps use slashes, so their dates
    // don't collide with the row separator; the models show the same date with hyphens.
    EXPECT_EQ(ppc.getExchaneRecords(), "2024/03/01 10:00:00|PayPal $200-2024/03/02 10:00:00|Steam $100");
    EXPECT_EQ(ppc.countExchaneRecords(), 2);
    struct Case {
        DateTime now;
        const char* cash;  // the tiers' timeline: days 0-2, 3-7, 8 on
        const char* gift;  // the list's own: day 0, day 1, later
    } cases[] = {
        {DateTime::FromCivil(2024, 3, 2, 12, 0, 0), "Processing", "Processing"},
        {DateTime::FromCivil(2024, 3, 3, 10, 0, 0), "Processing", "Pending"},
        {DateTime::FromCivil(2024, 3, 4, 10, 0, 0), "Pending", "Succeed"},
        {DateTime::FromCivil(2024, 3, 9, 10, 0, 1), "Succeed", "Succeed"},
    };
    // The Steam row is stamped a day after the PayPal one. On 3 March 10:00 it is one day old and
    // Pending, while the two-day-old PayPal row is still Processing.
    for (const Case& c : cases) {
        Clock::Set(c.now);
        auto models = ppc.getExchangeRecordModels();
        ASSERT_EQ(models.size(), 2u);
        EXPECT_EQ(models[0].time, "2024-03-01 10:00:00");
        EXPECT_EQ(models[0].ppc, "PayPal $200");
        EXPECT_EQ(models[0].status, c.cash) << c.now.ToString();
        EXPECT_EQ(models[1].status, c.gift) << c.now.ToString();
    }
}

TEST_F(ExchangeRecords, AStoredTimeThatIsNotAStampIsLoggedAndShownUnreadable) {
    auto& ppc = PpcManager::Instance();
    Clock::Set(DateTime::FromCivil(2024, 3, 5, 10, 0, 0));
    // A five-digit year, plain words, a day that February doesn't have, and an empty text.
    for (const char* bad : {"10000/01/01 00:00:00", "yesterday", "2024/02/30 10:00:00", ""}) {
        SCOPED_TRACE(bad);
        errorLines.clear();
        EXPECT_FALSE(ExchangeTimeline::Evaluate(bad));
        EXPECT_EQ(ppc.calculateStatusForExchange(bad), "Unreadable");
        EXPECT_FALSE(errorLines.empty()) << "a bad stamp is logged";
    }
    // Written straight into the store, since the save call would stamp a valid time.
    PlayerPrefs::SetString("k_exchange_record", "garbage|PayPal $200-2024/03/04 10:00:00|Steam $100");
    auto models = ppc.getExchangeRecordModels();
    // The unreadable row keeps its place in the list and isn't dropped. The Steam row is exactly
    // one day old, hence Pending.
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].status, "Unreadable");
    EXPECT_EQ(models[1].status, "Pending") << "the rows after it read as before";
}

} // namespace
