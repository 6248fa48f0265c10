// The program's options: each line of the input is one argument.
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/base/strings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = engine::SplitLines(kvfuzz::Text(data, size));
    std::string error;
    auto options = korvane::app::ParseOptions(args, error);
    // A refusal always says why.
    KV_FUZZ_CHECK(options || !error.empty());
    if (options && !options->help) korvane::app::Usage();
    return 0;
}
