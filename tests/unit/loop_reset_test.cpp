/*
 * Checks the warning shown before loops are reset to defaults. LoopResetQuestion builds the text
 * for a bit mask of loops from the relay and event edit marks and the relay items of the
 * configuration. ConfirmLoopReset asks that question through the feedback object and returns true
 * without asking when the loop has nothing edited. After an Ok answer it clears only that loop's
 * marks; after Cancel it keeps them and returns false.
 */
#include <gtest/gtest.h>

#include "model/loop_reset.h"
#include "support/recording_feedback.h"

namespace zv {
namespace {

// Expected text for loop index 1 with both kinds edited; loops are numbered from one in the text,
// so index 1 shows as Шлейф2.
const char* const kBoth =
    "Следующие параметры будут установленны по умолчанию:\n   Шлейф2: параметры реле"
    "\n   Шлейф2: параметры событий";

TEST(LoopReset, NothingEditedAsksNothing) {
  Configuration c;
  c.Marks.SetRelayEdited(0, true);  // another loop's marks
  c.Marks.SetEventEdited(2, true);
  // Items on node 4 of relay 1 must not count for loop 1, because node 4 is tied to no loop.
  c.RelayItems(1, 4).resize(1);     // "Общие" belongs to no loop
  test::RecordingFeedback feedback;
  // Only loop 1 is checked, so the marks on loops 0 and 2 are ignored: no message, and the reset
  // goes ahead.
  EXPECT_TRUE(ConfirmLoopReset(c, 1, feedback));
  EXPECT_TRUE(feedback.Messages.empty());
}

TEST(LoopReset, QuestionListsRelayBeforeEvents) {
  const struct {
    bool RelayMark, EventMark, Items;
    const char* Text;
  } cases[] = {
      {true, true, false, kBoth},
      {false, true, true, kBoth},  // items opened from a file count as edited
      {true, false, false,
       "Следующие параметры будут установленны по умолчанию:\n   Шлейф2: параметры реле"},
      {false, true, false,
       "Следующие параметры будут установленны по умолчанию:\n   Шлейф2: параметры событий"},
  };
  for (const auto& e : cases) {
    Configuration c;
    c.Marks.SetRelayEdited(1, e.RelayMark);
    c.Marks.SetEventEdited(1, e.EventMark);
    // With no relay mark set, one item on node 1 of relay 2 is enough to list the relay
    // parameters.
    if (e.Items) c.RelayItems(2, 1).resize(1);
    // The mask 1u << 1, which is 2, selects loop index 1 alone.
    EXPECT_EQ(LoopResetQuestion(c, 1u << 1), e.Text);
  }
}

TEST(LoopReset, OkClearsTheMarksCancelKeepsThem) {
  Configuration c;
  c.Marks.SetRelayEdited(1, true);
  c.Marks.SetEventEdited(1, true);
  c.Marks.SetEventEdited(3, true);
  test::RecordingFeedback feedback;
  // Answers are used in order: the first call gets Cancel, the second gets Ok.
  feedback.Answers = {MessageAnswer::Cancel, MessageAnswer::Ok};
  EXPECT_FALSE(ConfirmLoopReset(c, 1, feedback));
  ASSERT_EQ(feedback.Messages.size(), 1u);
  EXPECT_EQ(feedback.Messages[0].Text, kBoth);
  EXPECT_EQ(feedback.Messages[0].Caption, "Внимание");
  EXPECT_EQ(feedback.Messages[0].Buttons, MessageButtons::OkCancel);
  EXPECT_TRUE(c.Marks.RelayEdited(1) && c.Marks.EventEdited(1));
  EXPECT_TRUE(ConfirmLoopReset(c, 1, feedback));
  EXPECT_FALSE(c.Marks.RelayEdited(1) || c.Marks.EventEdited(1));
  EXPECT_TRUE(c.Marks.EventEdited(3));  // other loops keep theirs
}

TEST(LoopReset, SeveralLoopsInOneQuestion) {
  Configuration c;
  c.Marks.SetEventEdited(0, true);
  c.Marks.SetRelayEdited(3, true);
  // Mask 0xF covers loop indices 0 to 3, but only loops 0 and 3 are marked, so just two lines
  // appear, in loop order.
  EXPECT_EQ(LoopResetQuestion(c, 0xF),
            "Следующие параметры будут установленны по умолчанию:\n   Шлейф1: параметры событий"
            "\n   Шлейф4: параметры реле");
}

}  // namespace
}  // namespace zv
