// Rules of the users and remote-control pages, the user tables with their passwords as the
// device keeps them, and the key reader and user tables of the simulated transmitter.
#include <gtest/gtest.h>

#include "link/key_reader.h"
#include "link/user_tables.h"
#include "model/remote_rules.h"
#include "model/user_rules.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"
#include "support/recording_feedback.h"

namespace zv {
namespace {

UserRec User(int number, int flags = 0) {
  UserRec u = NewUser(number);
  u.UserFlags() = flags;
  return u;
}

TEST(UserRules, DisplayNames) {
  // Users 28 to 31 share the perimeter name, 27 names the manual relay start and 32 the engineer.
  // Other numbers are zero-padded to two digits, and 255 prints as it is.
  const std::pair<int, const char*> cases[] = {
      {32, "Инженер"},
      {27, "Польз. 27 (\"Ручной запуск\" реле)"},
      {28, "Польз. 28 (Периметр)"},
      {31, "Польз. 31 (Периметр)"},
      {1, "Пользователь 01"},
      {26, "Пользователь 26"},
      {0, "Пользователь 00"},     // from a file: shown, never refused
      {255, "Пользователь 255"},
  };
  for (const auto& [number, name] : cases) EXPECT_EQ(UserDisplayName(number), name) << number;
}

TEST(UserRules, KeyCodeTextIsReservedByteThenKeyBytesBackwards) {
  UserRec u = User(5);
  // The text is 14 hex digits: the low byte of Reserved, then key bytes 6 down to 1.
  EXPECT_EQ(KeyCodeText(u), "00000000000000");
  const KeyCode key{0x01, 0x02, 0x03, 0x04, 0x05, 0xA6};
  std::vector<UserRec> users{u};
  StoreKey(users, 0, key);
  EXPECT_EQ(KeyCodeText(users[0]), "00A60504030201");
  users[0].Reserved() = 0x1ab;  // only its low byte is shown
  EXPECT_EQ(KeyCodeText(users[0]), "ABA60504030201");
}

TEST(UserRules, Passwords) {
  // A password is empty or up to six decimal digits, with nothing else allowed.
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"0", true}, {"123456", true}, {"1234567", false},
      {"12a", false}, {" 12", false}, {"12-3", false}, {"???", false}};
  for (const auto& [text, ok] : cases) EXPECT_EQ(IsUserPassword(text), ok) << text;
}

TEST(UserRules, FreeNumbersSkipTheEngineerAndTakenOnes) {
  std::vector<UserRec> users{User(32), User(3), User(5)};
  // Free numbers are 1 to 31 minus the taken ones, and 32 is never offered, so taking 3 and 5
  // leaves 29.
  std::vector<int> free = FreeUserNumbers(users);
  EXPECT_EQ(free.size(), 29u);
  EXPECT_EQ(free.front(), 1);
  EXPECT_EQ(free[2], 4);
  EXPECT_EQ(free.back(), 31);
  for (int n = 1; n <= 31; ++n) users.push_back(User(n));
  EXPECT_TRUE(FreeUserNumbers(users).empty());
}

TEST(UserRules, LoopColumnsToggleForAllAndForOne) {
  std::vector<UserRec> users{User(32, 0x80), User(3, 0x20), User(5, 0x01)};
  // ToggleLoopForAll clears the loop's bit for everyone if anyone holds it, and otherwise sets it
  // for everyone. Loop 2 is bit 0x04.
  ToggleLoopForAll(users, 2);  // nobody holds loop 2: everybody gets it
  for (UserRec& u : users) EXPECT_TRUE(u.UserFlags() & 0x04);
  EXPECT_EQ(users[0].UserFlags(), 0x84);
  ToggleLoopForAll(users, 2);  // somebody holds it: nobody keeps it
  for (UserRec& u : users) EXPECT_FALSE(u.UserFlags() & 0x04);
  EXPECT_EQ(users[1].UserFlags(), 0x20);  // other bits stay

  UserRec& u = users[2];
  // ToggleUserLoops works by column. Column 1 flips 0x08 here, and column 0 switches the four low
  // bits together.
  ToggleUserLoops(u, 1);
  EXPECT_EQ(u.UserFlags(), 0x09);
  ToggleUserLoops(u, 0);  // any loop on: all off
  EXPECT_EQ(u.UserFlags(), 0x00);
  ToggleUserLoops(u, 0);  // none on: all on
  EXPECT_EQ(u.UserFlags(), 0x0F);
  ToggleUserLoops(u, 5);  // the key column does nothing
  EXPECT_EQ(u.UserFlags(), 0x0F);
}

TEST(UserRules, AKeyIsTakenFromEveryOtherHolder) {
  const KeyCode key{1, 2, 3, 4, 5, 0xA6};
  std::vector<UserRec> users{User(32), User(3), User(5), User(7)};
  StoreKey(users, 2, key);
  StoreKey(users, 3, key);  // a second holder, as a file may have it
  users[2].KeyPresent() = 1;
  for (int i = 0; i < 6; ++i) users[2].KeyByte(i) = key[size_t(i)];
  // StoreKey gives the key to one user, clears it from every other holder, and returns every
  // changed index, the receiver included.
  const std::vector<size_t> changed = StoreKey(users, 1, key);
  EXPECT_EQ(changed, (std::vector<size_t>{1, 2, 3}));
  EXPECT_EQ(users[1].KeyPresent(), 1);
  for (size_t i : {2u, 3u}) {
    EXPECT_EQ(users[i].KeyPresent(), 0);
    EXPECT_EQ(KeyCodeText(users[i]), "00000000000000");
  }
  EXPECT_FALSE(IsKeyCode(KeyCode{}));
  EXPECT_TRUE(IsKeyCode(KeyCode{0, 0, 0, 0, 0, 1}));
}

// Whatever the device holds comes back from programming unchanged: digits as text, anything
// else as kept bytes.
TEST(UserTables, DevicePasswordsSurviveReadingAndProgramming) {
  struct Case {
    std::array<uint8_t, 3> Bytes;
    const char* Text;
    bool Kept;
  };
  // A password is three bytes of decimal digit nibbles, with 0xF ending the digits. Any other
  // content reads as empty text while the bytes are kept, so encoding writes them back. users[1]
  // is the user decoded from slot 2.
  const Case cases[] = {
      {{0xFF, 0xFF, 0xFF}, "", false},
      {{0x12, 0x34, 0x5F}, "12345", false},
      {{0x12, 0x34, 0x56}, "123456", false},
      {{0x1F, 0xFF, 0xFF}, "1", false},
      {{0xBC, 0x00, 0x00}, "", true},  // "any number" of the phone alphabet
      {{0x1A, 0xFF, 0xFF}, "", true},  // a nibble no keypad gives
      {{0x1F, 0x2F, 0xFF}, "", true},  // digits after the end
      {{0x00, 0x00, 0x00}, "000000", false},
  };
  for (const Case& c : cases) {
    UserTables tables = EncodeUserTables({});
    tables.Flags[2] = 0x0C;
    std::copy(c.Bytes.begin(), c.Bytes.end(), tables.Passwords.begin() + 2 * 3);
    std::vector<UserRec> users = DecodeUserTables(tables);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[1].Name, c.Text);
    EXPECT_EQ(HasKeptPassword(users[1]), c.Kept);
    const UserTables again = EncodeUserTables(users);
    EXPECT_TRUE(std::equal(c.Bytes.begin(), c.Bytes.end(), again.Passwords.begin() + 2 * 3))
        << c.Text;
    SetUserPassword(users[1], "77");  // typing replaces a kept password
    EXPECT_EQ(UserPasswordBytes(users[1]), (std::array<uint8_t, 3>{0x77, 0xFF, 0xFF}));
  }
}

TEST(UserTables, AllSlotsMarkedFreeLeaveTheEngineer) {
  UserTables tables = EncodeUserTables({});
  // Flag 0x40 marks a slot free. Slot 31 with 0x80 is still decoded, as user 32 with those flags.
  tables.Flags.fill(0x40);
  tables.Flags[31] = 0x80;
  const std::vector<UserRec> users = DecodeUserTables(tables);
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].Words[1], 32);
  EXPECT_EQ(users[0].Words[2], 0x80);
}

TEST(RemoteRules, WorkPhoneKeys) {
  struct Case {
    const char* Text;
    char Key;
    WorkPhoneKey Result;
  };
  const Case cases[] = {
      {"", '?', WorkPhoneKey::AnyNumber},     {"123", '?', WorkPhoneKey::AnyNumber},
      {"???", '5', WorkPhoneKey::ClearThenAccept}, {"12", '5', WorkPhoneKey::Accept},
      {"12", '+', WorkPhoneKey::Accept},      {"12", '#', WorkPhoneKey::Accept},
      {"12", 'a', WorkPhoneKey::Refuse},      {"12", 'p', WorkPhoneKey::Refuse},
      {"12345678901234", '5', WorkPhoneKey::Refuse},
      {"1234567890123", '5', WorkPhoneKey::Accept},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyWorkPhoneKey(c.Text, c.Key, 14), c.Result) << c.Text << " " << c.Key;
}

TEST(RemoteRules, ModesAndTexts) {
  // Flag 0x80 adds у.з. and 0x04 adds с\в. to the phone text. WithManualStart clears 0x80, and
  // WithUserIndex replaces bits 0 to 4 with the index.
  EXPECT_EQ(PhoneItemText(2), "Тел 2");
  EXPECT_EQ(PhoneItemText(1, 0x80), "Тел 1 у.з.");
  EXPECT_EQ(PhoneItemText(1, 0x04), "Тел 1 с\\в.");
  EXPECT_EQ(WithManualStart(0x80, false), 0x00);
  EXPECT_EQ(WithUserIndex(WithManualStart(0x80, false), 4), 4);
  EXPECT_EQ(WithUserIndex(0xE3, 31), 0xFF);  // bits 5..7 stay
  EXPECT_EQ(WithUserIndex(0x9F, 0), 0x80);
  // Printable bytes are accepted, including CP1251 0xE0. 0xFF, control bytes and 0x7F are refused.
  const std::pair<char, bool> chars[] = {{'1', true}, {'a', true}, {char(0xE0), true},
                                         {char(0xFF), false}, {'\n', false}, {'\0', false},
                                         {char(0x7F), false}};
  for (const auto& [c, ok] : chars) EXPECT_EQ(IsCommandPasswordChar(c), ok) << int(uint8_t(c));
}

class SimUsersTest : public testing::Test {
 protected:
  // Every test opens a simulated port on a simulated device, and both share one fake clock.
  SimUsersTest() {
    std::string why;
    port.Open("COM1", {}, why);
    port.SetTimeouts({100, 1, 100, 1, 1});
  }
  // Bundles the port, feedback and clock for the link calls.
  DeviceLink Link() { return {port, feedback, clock}; }

  test::FakeClock clock;
  test::RecordingFeedback feedback;
  sim::SimDevice device{clock};
  sim::SimPort port{device, clock};
};

TEST_F(SimUsersTest, AKeyPresentedOnceIsReadOnce) {
  KeyCode key{};
  EXPECT_EQ(PollKey(Link(), key), KeyPoll::NoKey);
  // PresentKeyOnce answers a single poll, and the next poll reports no key again. No message
  // reaches feedback at any point.
  device.PresentKeyOnce({1, 2, 3, 4, 5, 0xA6});
  EXPECT_EQ(PollKey(Link(), key), KeyPoll::Read);
  EXPECT_EQ(key, (KeyCode{1, 2, 3, 4, 5, 0xA6}));
  EXPECT_EQ(PollKey(Link(), key), KeyPoll::NoKey);
  device.PresentKey({0, 0, 0, 0, 0, 0});  // an empty reader's answer is no key
  EXPECT_EQ(PollKey(Link(), key), KeyPoll::NoKey);
  EXPECT_TRUE(feedback.Messages.empty());
}

TEST_F(SimUsersTest, SeededTablesAreRead) {
  // SeedUser takes the number, flags, key bytes and password bytes, and refuses number 33. Reading
  // gives the engineer plus the two seeded users, and Words[3] is 1 only for the user seeded with
  // key bytes.
  ASSERT_TRUE(device.SeedUser(3, 0x0C, {1, 2, 3, 4, 5, 6}, {0x12, 0x34, 0x5F}));
  ASSERT_TRUE(device.SeedUser(28, 0x01, {}, {0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(device.SeedUser(33, 0, {}, {}));
  UserTables tables;
  ASSERT_EQ(ReadUserTables(Link(), tables), kDeviceOk);
  const std::vector<UserRec> users = DecodeUserTables(tables);
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[1].Words[1], 3);
  EXPECT_EQ(users[1].Name, "12345");
  EXPECT_EQ(users[1].Words[3], 1);
  EXPECT_EQ(users[2].Words[1], 28);
  EXPECT_EQ(users[2].Words[2], 0x01);
  EXPECT_EQ(users[2].Words[3], 0);
}

}  // namespace
}  // namespace zv
