// The operators' logins over a real SQLite store in a temporary folder.
#include "desk/OperatorLogin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

class OperatorLoginTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("hexdesk-login-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::string error;
        store_ = OpenDeskStore(dir_.string(), "", error);
        ASSERT_TRUE(store_) << error;
        store_->SetOperator("alice", OperatorLogin::Hash("a long operator password"), "2024-01-01T00:00:00Z");
    }
    void TearDown() override {
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::unique_ptr<DeskStore> store_;
};

TEST_F(OperatorLoginTest, PasswordsAreKeptAsArgon2idAndOnlyTheRightOneLogsIn) {
    auto hash = store_->PasswordHashOf("alice");
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u) << *hash;
    EXPECT_EQ(hash->find("a long operator password"), std::string::npos);
    OperatorLogin login(*store_);
    EXPECT_FALSE(login.LogIn("alice", "a long operator passwore", "10.0.0.1"));
    EXPECT_FALSE(login.LogIn("nobody", "a long operator password", "10.0.0.1"));
    EXPECT_FALSE(login.LogIn("alice' OR '1'='1", "x", "10.0.0.1"));
    auto first = login.LogIn("alice", "a long operator password", "10.0.0.1");
    auto second = login.LogIn("alice", "a long operator password", "10.0.0.1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, "alice");
    EXPECT_EQ(first->id.size(), 64u);
    EXPECT_NE(first->id, second->id) << "every login is a new session id";
    EXPECT_NE(first->csrf, second->csrf);
    EXPECT_TRUE(OperatorLogin::TokenMatches(*first, first->csrf));
    EXPECT_FALSE(OperatorLogin::TokenMatches(*first, second->csrf));
    EXPECT_FALSE(OperatorLogin::TokenMatches(*first, ""));
    login.LogOut(first->id);
    EXPECT_FALSE(login.Find(first->id));
    EXPECT_TRUE(login.Find(second->id));
}

TEST_F(OperatorLoginTest, FailuresSlowTheAccountAndTheAddressButNeverShutAnyoneOut) {
    auto now = OperatorLogin::Clock::now();
    OperatorLogin login(*store_, [&] { return now; });
    EXPECT_EQ(login.AccountDelay("alice"), milliseconds(0));
    EXPECT_EQ(login.AddressWait("10.0.0.9"), milliseconds(0));
    login.LogIn("alice", "guess", "10.0.0.9");
    login.LogIn("alice", "guess", "10.0.0.9");
    EXPECT_EQ(login.AddressWait("10.0.0.9"), milliseconds(500)) << "each failure doubles the wait";
    now += milliseconds(200);
    EXPECT_EQ(login.AddressWait("10.0.0.9"), milliseconds(300)) << "the wait runs from the last failure";
    for (int i = 0; i < 12; ++i) login.LogIn("alice", "guess", "10.0.0.9");
    // The guesser's address waits long; the operator elsewhere waits at most the account's cap.
    EXPECT_EQ(login.AddressWait("10.0.0.9"), OperatorLogin::kAddressDelayCap);
    EXPECT_EQ(login.AddressWait("192.168.1.5"), milliseconds(0));
    EXPECT_EQ(login.AccountDelay("alice"), OperatorLogin::kAccountDelayCap);
    EXPECT_LT(OperatorLogin::kAccountDelayCap, std::chrono::seconds(3));
    EXPECT_TRUE(login.LogIn("alice", "a long operator password", "192.168.1.5")) << "the right password still logs in";
    EXPECT_EQ(login.AccountDelay("alice"), milliseconds(0)) << "a success clears the account's failures";
    EXPECT_EQ(login.AddressWait("10.0.0.9"), OperatorLogin::kAddressDelayCap) << "but not the guesser's address";
    now += OperatorLogin::kAddressDelayCap;
    EXPECT_EQ(login.AddressWait("10.0.0.9"), milliseconds(0));
}

TEST_F(OperatorLoginTest, AnIdleSessionEndsAndOldFailuresAreForgotten) {
    auto now = OperatorLogin::Clock::now();
    OperatorLogin login(*store_, [&] { return now; });
    auto s = login.LogIn("alice", "a long operator password", "10.0.0.1");
    ASSERT_TRUE(s);
    now += std::chrono::minutes(20);
    EXPECT_TRUE(login.Find(s->id)) << "a session in use stays";
    now += std::chrono::minutes(20);
    EXPECT_TRUE(login.Find(s->id)) << "each use restarts its idle time";
    now += OperatorLogin::kIdle + std::chrono::seconds(1);
    EXPECT_FALSE(login.Find(s->id));
    login.LogIn("alice", "guess", "10.0.0.9");
    EXPECT_GT(login.AccountDelay("alice"), milliseconds(0));
    now += std::chrono::minutes(61);
    EXPECT_EQ(login.AccountDelay("alice"), milliseconds(0));
}

TEST(OperatorAccount, NamesAndPasswordsAreChecked) {
    EXPECT_EQ(OperatorLogin::CheckName("alice.b-2_c"), "");
    for (const char* bad : {"", "a b", "alice'--", "<script>", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})
        EXPECT_NE(OperatorLogin::CheckName(bad), "") << bad;
    EXPECT_NE(OperatorLogin::CheckPassword("short"), "");
    EXPECT_EQ(OperatorLogin::CheckPassword("twelve chars"), "");
    EXPECT_NE(OperatorLogin::CheckPassword(std::string(257, 'x')), "");
}

} // namespace
