// Runs a fuzz target without libFuzzer: every file of the corpus folders given,
// then damaged forms of each (cut at several lengths, single bytes flipped, the
// file nested in brackets), so the test run exercises the same checks the
// fuzzer does on inputs near the seeds. A target's check failing aborts, which
// fails the test; the last line says how many inputs ran.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::size_t runs = 0;

void Run(const std::string& bytes) {
    ++runs;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void RunDamaged(const std::string& seed) {
    Run(seed);
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, seed.size() / 3, seed.size() / 2, seed.size() - 1})
        if (cut < seed.size()) Run(seed.substr(0, cut));
    // A byte flipped every so often: up to 64 inputs per seed, spread over the whole file.
    const std::size_t step = std::max<std::size_t>(1, seed.size() / 64);
    for (std::size_t i = 0; i < seed.size(); i += step) {
        std::string flipped = seed;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x80);
        Run(flipped);
        flipped[i] = '\xFF';
        Run(flipped);
    }
    Run(std::string(70, '[') + seed + std::string(70, ']'));
    Run(std::string(70, '{') + seed);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (std::filesystem::is_directory(argv[i], ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i], ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "corpus replay: no input files in the folders given\n");
        return 2;
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        RunDamaged(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::printf("corpus replay: %zu files, %zu inputs, no finding\n", files.size(), runs);
    return 0;
}
