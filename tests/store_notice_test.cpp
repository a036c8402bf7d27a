// The card that tells the player their saved progress could not be read, over the running game.
#include "support/GameScreen.h"

#include "content/StoreNotice.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

using namespace engine;
using testing_support::GameScreenFixture;

namespace {

// Both tests take the screen from load() first, because the notice is raised over a running "Game"
// scene and then looked up by its object name.
class StoreNoticeTest : public GameScreenFixture {};

TEST_F(StoreNoticeTest, TheNoticeShowsItsTextOverTheGameUntilOKIsTapped) {
    load();
    const std::string said = "Your progress could not be read (it is corrupt). The old files are kept as "
                             "/data/prefs.sqlite.broken-20260301-120000; the game starts anew.";
    content::ShowStoreNotice(said);
    Frames(1);
    GameObject* notice = GameObject::FindAnywhere("StoreNotice");
    ASSERT_NE(notice, nullptr);
    GameObject* text = notice->Find("Card/Text");
    // A failed ASSERT leaves the test here, so the lines after it can use the pointer without a
    // check of their own.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<Text>()->text, said);
    EXPECT_TRUE(notice->activeInHierarchy());
    tap(notice->Find("Card/OK"));
    Frames(1);
    EXPECT_EQ(GameObject::FindAnywhere("StoreNotice"), nullptr);
}

// The two checks bracket the notice's life: it must still be there after Run(5) and be gone after
// Run(30) more, so any closing time between 5 and 35 passes.
TEST_F(StoreNoticeTest, TheNoticeGoesByItselfAfterAWhile) {
    load();
    content::ShowStoreNotice("Your progress could not be read.");
    Run(5);
    EXPECT_NE(GameObject::FindAnywhere("StoreNotice"), nullptr) << "there is time to read it";
    Run(30);
    EXPECT_EQ(GameObject::FindAnywhere("StoreNotice"), nullptr);
}

} // namespace
