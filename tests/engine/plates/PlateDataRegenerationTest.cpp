// The committed plate data files are exactly what the generator writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
#if defined(ORVANA_PYTHON) && defined(ORVANA_PLATE_GENERATOR) && defined(ORVANA_PLATE_RESOURCES)
namespace fs = std::filesystem;

// Read in binary, so line endings are compared as written.
std::string readAll (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

std::vector<std::string> fileNames (const fs::path& folder)
{
    // Sorted, so the two listings compare equal whatever order the directories are walked in.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator (folder))
        if (entry.is_regular_file())
            names.push_back (entry.path().filename().string());
    std::sort (names.begin(), names.end());
    return names;
}

TEST (PlateDataRegeneration, GeneratorRerunGivesTheCommittedFilesByteForByte)
{
    std::random_device seed;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock and a random value make the folder name unique, so runs that overlap do not share
    // a folder.
    const fs::path out = fs::temp_directory_path()
                         / ("orvana-plates-" + std::to_string (stamp) + "-" + std::to_string (seed()));
    fs::create_directories (out);

    // Every path is quoted, so spaces in the interpreter, script or folder path survive the shell.
    const std::string command = std::string ("\"") + ORVANA_PYTHON + "\" \"" + ORVANA_PLATE_GENERATOR
                                + "\" --out \"" + out.string() + "\"";
    const int status = std::system (command.c_str());

    const fs::path committed (ORVANA_PLATE_RESOURCES);
    if (status == 0)
    {
        const auto names = fileNames (committed);
        EXPECT_EQ (fileNames (out), names);
        for (const auto& name : names)
            EXPECT_TRUE (readAll (out / name) == readAll (committed / name)) << name << " differs";
    }
    // Removed before the assertion, because a failing ASSERT returns and would leave the folder
    // behind.
    fs::remove_all (out);
    ASSERT_EQ (status, 0) << command;
}
#else
TEST (PlateDataRegeneration, GeneratorRerunGivesTheCommittedFilesByteForByte)
{
    // Skipped, not failed, when the build lacks the interpreter or the paths.
    GTEST_SKIP() << "no Python 3 interpreter was found at configuration time";
}
#endif
} // namespace
