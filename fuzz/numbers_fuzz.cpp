// The number forms of saves and settings: what reads as a number writes back
// in every form as text that reads again, to the same value where the form
// promises it; the input's first bytes also serve as a raw float and double.
#include <cmath>
#include <cstring>

#include "core/save_number.h"
#include "engine/base/strings.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace engine;

void CheckFloat(float x) {
    if (!std::isfinite(x)) return;
    const auto shortest = ParseFloat(FormatShortFloat(x));
    KV_FUZZ_CHECK(shortest);
    // Seven digits are not always enough to give the float back: then within one part in 10^6.
    KV_FUZZ_CHECK(std::abs(*shortest - x) <= std::abs(x) * 1e-6f + 1e-37f);
    const auto g7 = ParseFloat(FormatG7(x));
    KV_FUZZ_CHECK(g7 && std::abs(*g7 - x) <= std::abs(x) * 1e-6f + 1e-37f);
    // Seven digits are finer than a float near 1e28, so a second pass may move
    // the last digit ("1e+28" reads as 9.9999994e27, "9.999999e+27"): the
    // value stays within the same bound.
    const auto g7again = ParseFloat(FormatG7(*g7));
    KV_FUZZ_CHECK(g7again && std::abs(*g7again - *g7) <= std::abs(*g7) * 1e-6f + 1e-37f);
    for (int decimals : {0, 2, 5}) {
        if (std::abs(x) > 1e9f) break;
        const std::string fixed = FormatFixed(x, decimals);
        const auto back = ParseDouble(fixed);
        KV_FUZZ_CHECK(back);
        KV_FUZZ_CHECK(std::abs(*back - x) <= 0.5 * std::pow(10.0, -decimals) + std::abs(x) * 1e-6);
    }
}

void CheckDouble(double x) {
    if (!std::isfinite(x)) return;
    const std::string saved = korvane::FormatSaveReal(x);
    const auto back = ParseDouble(saved);
    KV_FUZZ_CHECK(back);
    KV_FUZZ_CHECK(korvane::FormatSaveReal(*back) == saved);
    KV_FUZZ_CHECK(std::abs(*back - x) <= 0.005 + std::abs(x) * 1e-14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = kvfuzz::Text(data, size);
    if (auto f = ParseFloat(text)) CheckFloat(*f);
    if (auto d = ParseDouble(text)) CheckDouble(*d);
    if (auto i = ParseInt(text)) KV_FUZZ_CHECK(ParseInt(std::to_string(*i)) == *i);
    if (size >= sizeof(float)) {
        float f;
        std::memcpy(&f, data, sizeof f);
        CheckFloat(f);
    }
    if (size >= sizeof(double)) {
        double d;
        std::memcpy(&d, data, sizeof d);
        CheckDouble(d);
    }
    return 0;
}
