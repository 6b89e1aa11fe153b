// The volfield program, run as a user runs it: its exit statuses, its messages and the files it leaves.
#include "Platform/Translation/MeshFiles.h"
#include "Tests/Support/MeshCheck.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string output; ///< standard output and standard error together
};

Outcome volfield(const std::string& arguments) {
    Outcome run;
    FILE* pipe = popen((std::string(VOLFIELD_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer;
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Program : public testing::Test {
protected:
    ~Program() override { fs::remove_all(m_folder); }
    fs::path file(const std::string& name) const { return m_folder / name; }

private:
    fs::path m_folder = [] {
        fs::path folder = fs::temp_directory_path() / ("volfield-program-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        return folder;
    }();
};

TEST_F(Program, TurnsAStepFileIntoAWatertightMeshAndADesignThatOpensAgain) {
    const Outcome run = volfield("open Examples/bracket.step save " + file("bracket.stl").string() + " save " +
                                 file("bracket.vfd").string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::string error;
    const auto mesh = KLV::readMeshFile(file("bracket.stl"), error);
    ASSERT_TRUE(mesh) << error;
    const Testing::MeshReport report = Testing::checkMesh(Testing::MeshView(mesh->positions, mesh->triangles));
    EXPECT_TRUE(Testing::isWatertight(report));
    EXPECT_NEAR(report.volume, 31422.4, 0.002 * 31422.4);

    const Outcome again = volfield("open " + file("bracket.vfd").string() + " save " + file("again.3mf").string());
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(fs::exists(file("again.3mf")));
}

TEST_F(Program, RefusesABadLineBeforeAnyStepRunsAndTouchesNoFile) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    const std::string save = " save " + file("never.stl").string();
    for (const Case& c : {Case{"lattice", "is not a step"}, Case{"open --hidden", "FILE is required"},
                          Case{"open notes.txt", "give a .vfd, .step"},
                          Case{"open Examples/bracket.step save out.doc", "cannot save"}}) {
        const Outcome run =
            volfield(std::string(c.arguments) + (std::string(c.arguments) == "open --hidden" ? "" : save));
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(file("never.stl")));
    EXPECT_EQ(volfield("--help").status, 0);
}

TEST_F(Program, AStepThatFailsSaysWhyEndsTheRunAndLeavesTheOldFileAsItWas) {
    std::ofstream(file("kept.stl")) << "solid kept\nendsolid kept\n";
    const auto keptSize = fs::file_size(file("kept.stl"));
    const Outcome missing = volfield("open " + file("missing.step").string() + " save " + file("kept.stl").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("missing.step"), std::string::npos) << missing.output;
    EXPECT_EQ(fs::file_size(file("kept.stl")), keptSize);

    const Outcome nothing = volfield("open Examples/bracket.step undo save " + file("kept.stl").string());
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.output.find("nothing visible"), std::string::npos) << nothing.output;
    EXPECT_EQ(volfield("undo").status, 1);
}

} // namespace
