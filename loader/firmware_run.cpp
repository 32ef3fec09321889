/*
 * Runs one programming session. Run loads and checks the whole file, opens the port and hands a
 * LoaderLine to Program. Program may dial the modem, then erases the device, sends blocks through
 * SendBlocks and requests the finish, telling the user the outcome. After Program returns, the
 * step text is cleared and the port closed. cancel_ is checked between tries and blocks and passed
 * into each wait; StopAfterErase turns a cancel into a warning that the device's firmware is
 * incomplete. faulty_ mirrors the assembler's count so the view is updated only when it changes.
 */
#include "loader/firmware_run.h"

#include <vector>

#include "loader/firmware_file.h"

namespace zv {
namespace {

constexpr const char* kNoLink = "Нет связи.";
constexpr const char* kLinkLost = "Потеря связи.";
constexpr const char* kCancelledAfterErase =
    "Программирование прервано, прошивка устройства неполная.\n"
    "Запрограммируйте устройство заново.";

// This relies on the assembler, which passes a write acknowledgement on only when it has exactly
// three parameters.
uint32_t AddressOf(const BootAnswer& answer) {
  const auto& p = answer.Params;
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

}  // namespace

FirmwareRunResult FirmwareRun::Run(const FirmwareRunSettings& settings) {
  cancel_ = false;
  // Counters from an earlier run are cleared before anything is shown.
  blocks_ = faulty_ = 0;
  // The whole file is checked before the port is touched: a refused file changes nothing.
  FirmwareImage image;
  if (FirmwareRefusal refused = LoadFirmwareFile(settings.Path, image)) {
    port_.UserFeedback().Message(refused.Text, refused.Caption,
                                 refused.Caption == kCaptionError ? MessageIcon::Error
                                                                  : MessageIcon::Warning);
    return FirmwareRunResult::FileRefused;
  }
  // A non-zero result means the port could not be opened, and nothing has been sent.
  if (port_.OpenPort() != 0) return FirmwareRunResult::PortFailed;
  running_ = true;
  // Reads return at once with what has arrived; a write may take 1 ms per byte.
  port_.SetPortTimeouts(kTimeoutMax, 0, 0, 1, 1);
  port_.Port().Purge();
  LoaderLine line(port_.Port(), port_.Time(), [this] { port_.UserFeedback().KeepAlive(); });
  const FirmwareRunResult result = Program(settings, image, line);
  // The step text is cleared whatever Program returned.
  view_.ShowStep("");
  port_.ClosePort();
  running_ = false;
  return result;
}

void FirmwareRun::ShowFaulty(LoaderLine& line) {
  if (line.Answers().Faulty() == faulty_) return;
  faulty_ = line.Answers().Faulty();
  view_.ShowFaulty(faulty_);
}

bool FirmwareRun::Request(LoaderLine& line, uint8_t command, int tries, uint32_t timeoutMs) {
  const std::vector<uint8_t> frame = BuildBootRequest(command, {});
  // Each try resends the same request and waits up to timeoutMs for an answer with the same
  // command; a cancel stops further tries.
  for (int i = 0; i < tries && !cancel_; ++i) {
    line.Send(frame);
    const bool answered = line.WaitAnswer(
        timeoutMs, [command](const BootAnswer& a) { return a.Command == command; }, cancel_);
    ShowFaulty(line);
    if (answered) return true;
  }
  return false;
}

FirmwareRunResult FirmwareRun::Program(const FirmwareRunSettings& settings, FirmwareImage& image,
                                       LoaderLine& line) {
  Feedback& feedback = port_.UserFeedback();
  ModemConnection modem(line, feedback, view_);
  // The count is taken before sending; SendBlocks counts down from it as blocks are cleared.
  blocks_ = image.BlockCount();
  uint32_t answerMs = kLocalAnswerMs;
  if (settings.Remote) {
    if (!modem.Connect(settings.Pin, settings.Phone)) {
      modem.HangUp();
      return FirmwareRunResult::ModemFailed;
    }
    answerMs = kRemoteAnswerMs;
  }

  view_.ShowStep("Стираем память");
  // A failed erase also goes through StopAfterErase, so a cancel during it is reported as
  // incomplete firmware rather than as no link.
  if (!Request(line, kBootErase, kEraseTries, answerMs))
    return StopAfterErase(settings, modem, FirmwareRunResult::NoLink);

  view_.SetProgressMax(blocks_);
  view_.SetProgress(0);
  // A remote line waits kRemoteSettleMs after the erase answer before the first block is sent.
  if (settings.Remote) line.Pause(kRemoteSettleMs);
  view_.ShowStep("Программируем");
  const FirmwareRunResult sent = SendBlocks(settings, image, line, modem);
  // SendBlocks handles its own failures, so its result is returned unchanged.
  if (sent != FirmwareRunResult::Programmed) return sent;

  if (!Request(line, kBootFinish, kFinishTries, answerMs))
    return StopAfterErase(settings, modem, FirmwareRunResult::LinkLost);
  if (settings.Remote) modem.HangUp();
  feedback.Success(kProgrammed);
  return FirmwareRunResult::Programmed;
}

FirmwareRunResult FirmwareRun::StopAfterErase(const FirmwareRunSettings& settings, ModemConnection& modem,
                                              FirmwareRunResult failure) {
  if (settings.Remote) modem.HangUp();
  Feedback& feedback = port_.UserFeedback();
  if (cancel_) {
    feedback.Warning(kCancelledAfterErase);
    return FirmwareRunResult::Cancelled;
  }
  feedback.Error(failure == FirmwareRunResult::NoLink ? kNoLink : kLinkLost);
  return failure;
}

FirmwareRunResult FirmwareRun::SendBlocks(const FirmwareRunSettings& settings, FirmwareImage& image,
                                          LoaderLine& line, ModemConnection& modem) {
  Feedback& feedback = port_.UserFeedback();
  Clock& clock = port_.Time();
  // Acknowledgements count only for blocks that were sent: an answer naming another block
  // must not mark unsent data as written.
  std::vector<bool> sent(kProgramEnd / kBootBlockSize, false);
  int left = blocks_, done = 0;
  uint32_t address = kProgramStart;
  const uint64_t started = clock.NowMs();
  uint64_t lastAnswer = started;
  int shownSeconds = -1;

  // This runs for each answer during a block wait. A write acknowledgement of a sent block resets
  // the silence timer and, if that block still holds data, clears it and moves the progress on. It
  // returns true only for the block being sent now; acknowledgements of earlier blocks still clear
  // those blocks.
  auto onAnswer = [&](const BootAnswer& answer) {
    if (answer.Command != kBootWrite) return false;
    const uint32_t acknowledged = AddressOf(answer);
    // acknowledged has already passed IsBlockAddress, so acknowledged / 64 is below the 640
    // entries of sent.
    if (!sent[acknowledged / kBootBlockSize]) {
      line.Answers().CountFaulty();
      return false;
    }
    lastAnswer = clock.NowMs();
    if (image.BlockHasData(acknowledged)) {
      image.ClearBlock(acknowledged);
      --left;
      view_.SetProgress(++done);
    }
    return acknowledged == address;
  };

  while (left > 0) {
    line.Breathe();
    if (cancel_) return StopAfterErase(settings, modem, FirmwareRunResult::Cancelled);
    // A lost carrier on a remote run is answered by dialling again, after which the current block
    // is sent anew.
    if (settings.Remote && line.Answers().CarrierLost()) {
      if (!modem.Connect(settings.Pin, settings.Phone)) {
        modem.HangUp();
        return FirmwareRunResult::ModemFailed;
      }
      view_.ShowStep("Программируем");
    }
    bool advance = true;
    // Blocks already cleared, or holding only 0xFF, are passed over without sending.
    if (image.BlockHasData(address)) {
      line.Send(BuildBlockWrite(address, image.Bytes.data() + address));
      sent[address / kBootBlockSize] = true;
      // advance stays false when no acknowledgement of this block is accepted in time, so the same
      // block is sent again on the next pass.
      advance = line.WaitAnswer(kBlockAnswerMs, onAnswer, cancel_);
      ShowFaulty(line);
    }
    if (advance) {
      address += kBootBlockSize;
      // After the last block the walk wraps back to kProgramStart while blocks remain.
      if (address >= kProgramEnd) address = kProgramStart;
    }
    const int seconds = int((clock.NowMs() - started) / 1000);
    if (seconds != shownSeconds) view_.ShowElapsed(shownSeconds = seconds);
    // lastAnswer moves only on accepted acknowledgements, so resending into silence ends the run
    // after kSilenceMs.
    if (left > 0 && clock.NowMs() - lastAnswer >= kSilenceMs) {
      if (settings.Remote) modem.HangUp();
      feedback.Error(kLinkLost);
      return FirmwareRunResult::LinkLost;
    }
  }
  return FirmwareRunResult::Programmed;
}

}  // namespace zv
