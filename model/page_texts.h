/*
 * Gathers the fixed captions of the editor pages as UTF-8 literals, one namespace per page. An
 * option box is a FlagCaption: a caption and the number of the bit it edits, counted from 0 for
 * the lowest, so its mask is 1 << Bit. Each flag array runs from high bits to low, and the single
 * captions and the masks beside them show which byte they belong to where the comments name it.
 */
#pragma once
// The words the editor pages put beside a value (labels, option boxes, list items), kept here
// once so that the window and the configuration report say the same thing. UTF-8.
#include <cstdint>

namespace zv {

// An option box over one bit of a flag byte.
struct FlagCaption {
  const char* Caption;
  // A position, not a mask: Bit 5 stands for 0x20.
  int Bit;
};

namespace general_text {
inline constexpr const char* kPinCode = "PIN-код";
inline constexpr const char* kDeviceAddress = "Адрес Травен";
inline constexpr const char* kProfile = "Профили ";
inline constexpr const char* kOwnNumber = "Собственный номер";
inline constexpr const char* kSmsCenter = "Номер сервиса службы SMS";
inline constexpr const char* kBalanceOut = "Исходящий номер \"express\" баланса";
inline constexpr const char* kBalanceIn = "Входящий номер \"express\" баланса";
inline constexpr const char* kTest1Period = "Период теста 1";
inline constexpr const char* kTest2Period = "Период теста 2";
inline constexpr const char* kLineCheckPeriod = "Период проверки тел. линии";
inline constexpr const char* kPriorityDialTime = "Время \"приоритетного\" набора:";
inline constexpr const char* kLineDialDelay = "Задержка при дозвоне по тел. линии:";
// LineFlags boxes, in the page's order.
inline constexpr FlagCaption kLineFlags[] = {
    {"Тональный набор", 7},
    {"Не контролировать 425 Гц", 6},
    {"Импульсный коэффициент 2", 5},
    {"Телефонная линия отключена", 3},
    {"Разрешить просмотр протокола обмена с модемом", 1},
};
// ServiceFlags boxes shown on the page, in its order.
inline constexpr FlagCaption kServiceFlags[] = {
    {"Использовать для получения времени собственный номер", 5},
    {"Использовать для получения времени номер \"express\" баланса", 4},
    {"Доставка тестового 1 без снятия трубки", 1},
    {"Доставка тестового 2 без снятия трубки", 0},
};
}  // namespace general_text

namespace destination_text {
inline constexpr const char* kDestName = "Название адресата:";
// Bits 7 and 5 to 1 have boxes; bits 6 and 0 have none here.
inline constexpr FlagCaption kDestFlags[] = {
    {"Разрешение объединения SMS сообщений", 7},
    {"Отправка одной SMS за сеанс", 5},
    {"Разделение цифровых параметров в SMS", 4},
    {"Добавление к SMS информационного заголовка", 3},
    {"При новом событии возврат к доставке по первому телефону адресата", 2},
    {"Проверка доступности абонента (предварительным вызовом)", 1},
};
inline constexpr const char* kDeliveryMode = "Режим доставки SMS";
inline constexpr const char* kConfirmWait = "Время ожидания  подтверждения:";
inline constexpr const char* kDeliveryLimit = "Ограничение времени доставки сообщений по адресату:";

inline constexpr const char* kPhoneName = "Название телефона:";
inline constexpr const char* kDial = "Номер телефона";
inline constexpr const char* kGsmPrefix = "Префикс для сотового канала";
inline constexpr const char* kLinePrefix = "Префикс для телефонной линии";
inline constexpr const char* kChannel = "Основной канал передачи:";
inline constexpr const char* kCellular = "Сотовый";
inline constexpr const char* kWired = "Проводной";
inline constexpr const char* kGsmFormat = "Формат Gsm:";
inline constexpr const char* kLineFormat = "Формат Line:";
// The GSM code is the high four bits of the phone's Formats byte (GsmFormatCode), the line code
// the low four (LineFormatCode). A code of 0 leaves that channel unusable in
// PhoneHasUsableChannel.
inline constexpr const char* kGsmFormatItems[] = {
    "Отсутствует", "Contact-ID", "Речь", "Sms - текст", "Gsm Data", "Уведомление (Data mode)",
    "Уведомление (Voice mode)", "CUSD запрос", "GSM data (универ. сервер)"};
inline constexpr const char* kLineFormatItems[] = {"Отсутствует", "Contact-ID", "Сорвел-Т", "Речь",
                                                   "Сорвел-Т (универ. сервер)"};
inline constexpr const char* kGsmFormatTwo = "Сорвел-Т (\?\?\?)";  // GSM code 2, offered no more
inline constexpr const char* kUnsupportedFormat = "неподдерживаемый тип";
// A mask, unlike the FlagCaption bit numbers: 0x80 is bit 7 of PhoneFlags.
inline constexpr uint8_t kCellularBit = 0x80;  // PhoneFlags
inline constexpr FlagCaption kBusyDetection = {"Определение сигнала \"Занято\"", 6};
inline constexpr FlagCaption kOffHookWait = {"Ожидание снятия трубки", 4};
// Bit 5 is kPhoneDisabledBit, which CheckPhoneAvailability sets on a phone with no usable channel,
// so this bit can be set by that check as well as by the user.
inline constexpr FlagCaption kPhoneOff = {"Телефон отключен", 5};
inline constexpr const char* kVoiceRepeats = "Число  повторов голосовых сообщений";
inline constexpr int kVoiceRepeatChoices = 8;  // entries of the general table the box offers
}  // namespace destination_text

namespace loop_text {
// The three kind names; LoopKindText gives the short forms added to a loop's name.
inline constexpr const char* kGuardStub = "Охранный шлейф";
inline constexpr const char* kFireStub = "Пожарный шлейф";
inline constexpr const char* kButtonStub = "Контрольный вход (КВ)";
// Guard and control-input boxes share bits 7, 3 and 2 under the same captions, while bit 5 carries
// a different option for each kind.
inline constexpr FlagCaption kGuardFlags[] = {
    {"Требует постановку на охрану", 7},
    {"Задержка на взятие включена", 6},
    {"Постановка по тактике с \"открытой дверью\"", 5},
    {"Передавать восстановление до снятия/сброса", 3},
    {"Передавать восстановление при снятии/сбросе", 2},
};
// Kept in LoopGroups, which SetLoopKind sets to 0 for the loop, so a kind change turns this option
// off.
inline constexpr const char* kDisarmDelayOn = "Задержка на снятие включена";  // a LoopGroups bit
// Bit 6 here is a different option from the guard loop's bit 6.
inline constexpr FlagCaption kFireFlags[] = {
    {"Отключение перезапроса", 6},
    {"Логическое обьединение пожарных шлейфов", 3},
    {"Передавать восстановление", 2},
};
inline constexpr FlagCaption kButtonFlags[] = {
    {"Требует постановку на охрану", 7},
    {"Добавить отдельное событие \"Норма\"", 5},
    {"Передавать восстановление до снятия/сброса", 3},
    {"Передавать восстановление при снятии/сбросе", 2},
};
// Stored as 1 to 255 seconds and shown through DelayText and ParseDelay; SetLoopKind sets 15 and
// 30 for guard and 8 and 8 for fire.
inline constexpr const char* kArmDelay = "Задержка на взятие";
inline constexpr const char* kDisarmDelay = "Задержка на снятие";
// Loop k is bit 3 - k of the LoopGroups bytes, the bit SetLoopKind clears in every loop.
inline constexpr const char* kCommonLoops = "Общие шлейфы";
// Re-arm and latch values go through LatchText and ParseLatchText with LatchKind::Rearm and
// LatchKind::Latch.
inline constexpr const char* kRearm = "Перевзятие";
inline constexpr const char* kLatch = "Защёлкнуть";
// Shown by ReactionTimeText in units of 10 ms.
inline constexpr const char* kReactionTime = "Время реакции:";
inline constexpr const char* kIntervals = "Интервалы:";
inline constexpr const char* kIntervalKind = "Тип интервала";
inline constexpr const char* kIntervalValue = "Значение";
inline constexpr const char* kNoTable = "Ощибка: интервал не определён";
inline constexpr const char* kLoop = "Шлейф ";
}  // namespace loop_text

namespace relay_text {
inline constexpr const char* kOutputs[] = {"Реле 1", "Реле 2", "OK"};
inline constexpr const char* kOutputType = "Тип реле ";
inline constexpr const char* kContactItems[] = {"Нормально замкнутое", "Нормально разомкнутое"};
inline constexpr const char* kTimeLimit = "Ограничение времени работы";
// The items of the time limit, in the order of kRelayTimeLimitCodes.
inline constexpr const char* kTimeLimitItems[] = {"нет",     "3 минуты", "5 минут", "7 минут",
                                                  "9 минут", "12 минут", "14 минут"};
inline constexpr const char* kCommonNode = "Общие";
inline constexpr const char* kLoopNode = "Шлейф";
inline constexpr const char* kReaction = "Тип реакции ";
inline constexpr const char* kPriority = "Приоритет";
inline constexpr FlagCaption kCyclic = {"циклически", 7};
inline constexpr FlagCaption kNoStopCheck = {"не проверять на стоп", 6};
}  // namespace relay_text

namespace event_text {
// The columns of the events list.
inline constexpr const char* kColumns[] = {"N",     "Событие", "Код", "Раздел",  "Зона",
                                           "Восст", "Речь",    "Sms", "Привязка"};
inline constexpr const char* kYes = "Есть";
inline constexpr const char* kNo = "Нет";  // also "no SMS message" of the event parameters
inline constexpr const char* kNoVoice = "нет";  // "no voice message" of the event parameters
}  // namespace event_text

namespace user_text {
inline constexpr const char* kUsers = "Пользователи";
inline constexpr const char* kKeyColumn = "Dizav";
inline constexpr const char* kPassword = "Пароль пользователя (от 0 до 6 цифр)";
inline constexpr const char* kTouchMemory = "Touch memory:";
inline constexpr FlagCaption kResetsManualStart = {"Сброс события \"ручной запуск\" реле при снятии", 5};  // UserFlags
// LineFlags bit 2 here and bit 0 of kLinkLoss are two of the LineFlags bits the general page's
// boxes (7, 6, 5, 3, 1) leave out, so the pages edit different bits of the shared byte.
inline constexpr FlagCaption kAndLogic = {" Работы с шлейфами по логике \"И\".", 2};  // LineFlags
inline constexpr const char* kKeptPassword = "пароль устройства не из цифр";
}  // namespace user_text

namespace remote_text {
inline constexpr const char* kCommands = "Команды";
inline constexpr const char* kPhoneParams = "Параметры телефонов";
inline constexpr const char* kSpareCommand = "Команда ";    // a record the defaults file does not name
inline constexpr const char* kSpareParam = "Параметр ";
inline constexpr const char* kPassword = "Пароль:";
inline constexpr const char* kPasswordFor = "Пароль для ";
inline constexpr const char* kBindingOf = "Привязка ";
inline constexpr const char* kBindingTo = " к номерам:";
inline constexpr const char* kModeItems[] = {"\"Ручной запуск\" реле", "Взятие\\Снятие"};
inline constexpr const char* kUser = "Пользователь";
inline constexpr const char* kWorkPhones = "Рабочие телефоны";
inline constexpr const char* kWorkPhone = "Тел. ";
inline constexpr const char* kUssdForward = "Переслать CUSD ответ на номер:";
inline constexpr FlagCaption kServiceFlags[] = {
    {"Пересылать Sms сообщения с неизвестных номеров", 3},
    {"Пересылать Sms сообщения с номера \"express\" баланса", 2},
};
}  // namespace remote_text

namespace voice_text {
inline constexpr const char* kComment = "Коментарии";
inline constexpr const char* kDuration = "Длительность";
}  // namespace voice_text

namespace indication_text {
inline constexpr const char* kShownGroup = "Идикация на выводе ТМ инд.";
// Loop 1 is bit 3 and loop 4 bit 0, so loop k counted from 0 is bit 3 - k, the same order as the
// common-loops bits.
inline constexpr FlagCaption kShownFlags[] = {  // IndicationFlags
    {"Индицировать события шлейфа1", 3},
    {"Индицировать события шлейфа2", 2},
    {"Индицировать события шлейфа3", 1},
    {"Индицировать события шлейфа4", 0},
};
// Bits 7 to 4 of IndicationFlags, the four that kShownFlags leaves free.
inline constexpr FlagCaption kSoundFlags[] = {  // IndicationFlags
    {"Озвучивать тревоги", 7},
    {"Озвучивать пожары", 6},
    {"Озвучивать неисправности", 5},
    {"Озвучивать задержки взятия\\снятия", 4},
};
inline constexpr const char* kSoundGroup = "Звуковые события";
inline constexpr const char* kVariantGroup = "Исполнение БВИ";
inline constexpr const char* kVariants[] = {"Кирас", "Мелот"};
// Bit 6 of ServiceFlags, a bit the general page's ServiceFlags boxes (5, 4, 1, 0) do not use.
inline constexpr uint8_t kVariantBit = 0x40;  // ServiceFlags
inline constexpr FlagCaption kLinkLoss = {"Озвучивать аварию связи с пультом ", 0};  // LineFlags
}  // namespace indication_text

namespace time_text {
inline constexpr const char* kTitle = "Настройка событий по времени";
inline constexpr const char* kNoEvent = "Ошибка: событие не определено";
}  // namespace time_text

namespace programming_text {
inline constexpr const char* kEngineerPassword = "Пароль инженера:";
}  // namespace programming_text

}  // namespace zv
