// Arbitrary bytes as what the boot loader (or a modem) sends back, fed in pieces of varying
// size: the assembler only ever hands on answers with a good CRC, an acknowledgement always
// names a block of the programmable range, and the faulty count only grows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "loader/boot_protocol.h"
#include "loader/firmware_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  if (size < 1) return 0;
  BootAnswerAssembler assembler;
  std::vector<BootAnswer> answers;
  const size_t piece = data[0] % 64 + 1;
  int faulty = 0;
  for (size_t at = 1; at < size; at += piece) {
    const size_t n = std::min(piece, size - at);
    assembler.Feed(data + at, n, answers);
    if (assembler.Faulty() < faulty) std::abort();
    faulty = assembler.Faulty();
  }
  for (const BootAnswer& a : answers) {
    if (a.Params.size() > 200) std::abort();
    // Built again, the answer's frame must be one the assembler takes back unchanged.
    const std::vector<uint8_t> wire = BuildBootFrame(kBootAnswerStart, a.Command, a.Params);
    BootAnswerAssembler again;
    std::vector<BootAnswer> back;
    again.Feed(wire.data(), wire.size(), back);
    if (back.size() != 1 || back[0].Command != a.Command || back[0].Params != a.Params) std::abort();
    if (a.Command == kBootWrite) {
      if (a.Params.size() != 3) std::abort();
      if (!IsBlockAddress(uint32_t(a.Params[0]) << 16 | uint32_t(a.Params[1]) << 8 | a.Params[2])) std::abort();
    }
  }
  return 0;
}
