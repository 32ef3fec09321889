#pragma once
// Rules of the destinations editor that do not depend on the window: new records and their
// numbers, the coding of the delivery options and the phone formats, the numbers typed into
// the editable boxes.
#include <optional>
#include <string>

#include "model/configuration.h"

namespace zv {

constexpr uint8_t kNewDestinationFlags = 0x88;
constexpr int32_t kNewConfirmWait = 30;       // units of 2 seconds
constexpr int32_t kUnlimitedDelivery = 1;
constexpr uint8_t kNewPhoneFlags = 0xF0;       // cellular, busy detection, off, off-hook waiting
constexpr size_t kMaxNameLength = 255;         // what the settings file holds of a name

// 1 + the largest AutoNo of the records (1 when there are none). Renamed records hold 0.
int32_t NextDestinationNumber(const Configuration& c);
int32_t NextPhoneNumber(const DestinationRec& destination);

// A destination with the defaults and the next free number, without phones.
DestinationRec NewDestination(const Configuration& c);
// A phone with the defaults and the next free number within `destination`.
PhoneRec NewPhone(const DestinationRec& destination);

// The items of the delivery option boxes (UTF-8), by index.
inline constexpr const char* kDeliveryModeItems[] = {"без подтверждения", "с подтвержением",
                                                     "с предварительным вызовом"};
inline constexpr const char* kConfirmWaitItems[] = {"30", "60", "120", "180"};
inline constexpr const char* kDeliveryLimitItems[] = {"не ограничено", "16 минут", "32 минуты", "1 час",
                                                      "4 часа",        "8 часов",  "12 часов",  "сутки"};

// Delivery time limit: the item index of a stored code (by range), and the code of an item.
int DeliveryLimitIndexOf(int32_t code);
int32_t DeliveryLimitCode(int index);
// The item index of the destination's limit; the stored code becomes that item's code (a
// record loaded with 40 holds 61 afterwards).
int DeliveryLimitIndex(DestinationRec& destination);

// SMS delivery mode: 0 without confirmation, 1 with confirmation (bit 6), 2 with a preliminary
// call (bit 0, which wins when both are set).
int DeliveryModeIndex(uint8_t destFlags);
void SetDeliveryMode(uint8_t& destFlags, int index);

// An unsigned decimal number at the start of a text (leading white space skipped) when it is
// below 256; the rule of every editable number box of the page.
std::optional<uint32_t> ByteNumber(const std::string& text);
// The confirmation wait typed in seconds, in units of 2 seconds and never 0.
std::optional<int32_t> ConfirmWaitFromText(const std::string& text);
// "60 сек." for a wait of 30 (UTF-8).
std::string ConfirmWaitText(int32_t confirmWait);

// Formats: the GSM code sits in bits 4-7 of Formats, the line code in bits 0-3. The item
// index of a code is -1 when the code has no item.
constexpr int kLineFormatItems = 5;
int GsmFormatIndex(int code);
int GsmFormatCodeOf(int index);
int LineFormatIndex(int code);
void SetGsmFormat(PhoneRec& phone, int code);
// What the format boxes show for a code (UTF-8): its item, or the placeholder of a code that
// has none.
std::string GsmFormatText(int code);
std::string LineFormatText(int code);
void SetLineFormat(PhoneRec& phone, int code);

// The first destination without phones that has a destination with phones after it, or -1. Programming
// writes only destinations with phones while events address destinations by position, so
// such a destination would hand its followers' events to the wrong recipients.
int PhonelessDestinationBeforeOthers(const Configuration& c);

}  // namespace zv
