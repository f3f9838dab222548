#pragma once
// Reads back every file the game stores in a data folder with the game's own
// readers, the way the next start would, and says which of them would not load.

#include <string>
#include <vector>

namespace zorvik::campaign {

struct StoredFile {
    std::string path;     // relative to the data folder
    std::string problem;  // empty when the file reads back whole
};

struct DataFolderReport {
    std::vector<StoredFile> files;  // every file a reader was found for
    std::vector<std::string> unknown;  // files no reader claims (listed, not judged)
    int setAside = 0;       // "*.corrupt-*" files: damaged copies the game kept
    int leftoverTemps = 0;  // "*.tmp" files a write in progress left behind
    int best = 0;           // HIGHSCORE in the stored preferences (0 when absent)
    int coins = 0;          // VELTA_COINS (0 when absent)
    bool hasPrefs = false;  // a readable preferences file was found
    int damaged() const;
};

DataFolderReport CheckDataFolder(const std::string& folder);

}  // namespace zorvik::campaign
