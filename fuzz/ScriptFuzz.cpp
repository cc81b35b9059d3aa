// The play-script parser on any text: words and object references either parse or are refused
// with a ScriptError, never anything worse.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(in, line);) {
        std::vector<qm::Token> words;
        try {
            words = qm::TokenizeLine(line);
        } catch (const qm::ScriptError&) {  // a quote left open
            continue;
        }
        for (const qm::Token& word : words) {
            try {
                qm::ObjectRef ref = qm::ParseRef(word.text);
                if (ref.text != word.text) std::abort();
            } catch (const qm::ScriptError&) {
            }
        }
    }
    return 0;
}
