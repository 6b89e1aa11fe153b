// The volfield program, run as a user runs it: its exit statuses, its messages and the files it leaves.
#include "Platform/Translation/MeshFiles.h"
#include "Tests/Support/MeshCheck.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// Starts the built program in a child process, then judges it by its exit status, by the text it
// prints and by the files it leaves. Most tests pass a line of steps to volfield, look for phrases
// in the Outcome and measure saved meshes through reportOf; the interrupt test spawns the program
// itself, since it needs the process id. Status 0 stands for success, 1 for a step that failed, 2
// for a line that was refused and 130 for an interrupted run. Inputs are named by relative paths,
// so the tests must run from the folder that holds Examples and Tests, while the files to be
// checked go into the fixture's temporary folder.
struct Outcome {
    int status = -1;
    std::string output; ///< standard output and standard error together
};

// The arguments pass through a shell, so a word with spaces needs quotes inside the string, as the
// `command` steps have. The call returns only once the program has closed its output and ended.
Outcome volfield(const std::string& arguments) {
    Outcome run;
    FILE* pipe = popen((std::string(VOLFIELD_PROGRAM) + " " + arguments + " 2>&1").c_str(), "r");
    std::array<char, 4096> buffer;
    // fread gives 0 at the end of the output, which ends the loop; a short read is appended by its
    // own length, so stale bytes of the buffer never get in.
    while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), read);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code. Where the child did not exit normally, -1 is
    // stored, which no test expects.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder, and the
// destructor removes it with all it holds, even after a failed assertion.
class Program : public testing::Test {
protected:
    ~Program() override { fs::remove_all(m_folder); }
    fs::path file(const std::string& name) const { return m_folder / name; }

private:
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Tests within one process use the same path, one after the other.
    fs::path m_folder = [] {
        fs::path folder = fs::temp_directory_path() / ("volfield-program-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        return folder;
    }();
};

TEST_F(Program, TurnsAStepFileIntoAWatertightMeshAndADesignThatOpensAgain) {
    // One run saves twice: `save` goes by the file's extension and does not end the line, so the
    // mesh and the design come from the same state.
    const Outcome run = volfield("open Examples/bracket.step save " + file("bracket.stl").string() + " save " +
                                 file("bracket.vfd").string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::string error;
    const auto mesh = KLV::readMeshFile(file("bracket.stl"), error);
    ASSERT_TRUE(mesh) << error;
    const Testing::MeshReport report = Testing::checkMesh(Testing::MeshView(mesh->positions, mesh->triangles));
    EXPECT_TRUE(Testing::isWatertight(report));
    // The tolerance is 0.2 percent, about 63 mm3, which leaves room for the flat triangles that
    // stand in for curved faces.
    EXPECT_NEAR(report.volume, 31422.4, 0.002 * 31422.4);

    // The saved design is the only input here, so the 3MF can come only from what the .vfd kept.
    const Outcome again = volfield("open " + file("bracket.vfd").string() + " save " + file("again.3mf").string());
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(fs::exists(file("again.3mf")));
}

/// The bracket's mesh, as a binary STL that a test can alter.
void writeStl(const fs::path& path, const KLV::MeshData& mesh) {
    std::string error;
    // ASSERT_TRUE returns from the function it stands in, so it needs a void function, and a
    // failure here ends this helper but not the test that called it.
    ASSERT_TRUE(KLV::writeMeshFile(path, mesh, error)) << error;
}

// Returns a value, so it can't use ASSERT_TRUE; a file that does not read is recorded as a failure
// and gives a default report, and the test goes on.
Testing::MeshReport reportOf(const fs::path& path) {
    std::string error;
    const auto mesh = KLV::readMeshFile(path, error);
    EXPECT_TRUE(mesh) << error;
    return mesh ? Testing::checkMesh(Testing::MeshView(mesh->positions, mesh->triangles)) : Testing::MeshReport{};
}

TEST_F(Program, FillsAStepBodyWithALatticeAndSavesAPrintableMesh) {
    // `mesh` must come before the saves: it turns the lattice into the mesh body that they write.
    const Outcome run = volfield("open Examples/bracket.step lattice --cell gyroid --size 6 --density 0.35 mesh --side "
                                 "64 save " +
                                 file("bracket.3mf").string() + " save " + file("bracket.stl").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("lattice: gyroid cells of 6 mm at density 0.35 in 'bracket'"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("triangles, volume"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("% of 'bracket', "), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(file("bracket.3mf")));
    const Testing::MeshReport report = reportOf(file("bracket.stl"));
    EXPECT_TRUE(Testing::isWatertight(report)) << report;
    // A gyroid at 0.35 leaves about a third of the bracket's 31422 mm3, which only the lattice, not the body, gives.
    EXPECT_GT(report.volume, 0.25 * 31422.4);
    // At density 0.35 the expected volume is near 0.35 x 31422.4 = 10998 mm3, and the two bounds
    // allow 7856 to 14140. A solid body or an almost empty mesh falls outside.
    EXPECT_LT(report.volume, 0.45 * 31422.4);
}

TEST_F(Program, FillsAMeshBodyAndTheMeshFollowsAChangedParameterAsAFreshDesignDoes) {
    // The STL saved here is opened below as the body, so the lattice fills triangles and not the
    // faces of a STEP file.
    ASSERT_EQ(volfield("open Examples/bracket.step save " + file("bracket.stl").string()).status, 0);
    const std::string open = "open " + file("bracket.stl").string();
    // The order of steps matters: first.vfd is saved before `set` and so holds density 0.3, while
    // edited.stl is saved after it and holds 0.4. In `1.ConstantDensity` the number is that of the
    // feature in the timeline.
    const Outcome edited = volfield(open + " lattice --cell octet --size 8 --density 0.3 mesh --side 48 save " +
                                    file("first.vfd").string() + " set 1.ConstantDensity=0.4 save " +
                                    file("edited.stl").string() + " tree");
    ASSERT_EQ(edited.status, 0) << edited.output;
    EXPECT_NE(edited.output.find("1 Create Volumetric Lattice: ok"), std::string::npos) << edited.output;
    EXPECT_NE(edited.output.find("ConstantDensity 0.4, SizeX 8 mm"), std::string::npos) << edited.output;
    EXPECT_NE(edited.output.find("2 Volumetric Model To Mesh (with Mesh Body): ok"), std::string::npos)
        << edited.output;
    const Outcome fresh = volfield(open + " lattice --cell octet --size 8 --density 0.4 mesh --side 48 save " +
                                   file("fresh.stl").string());
    ASSERT_EQ(fresh.status, 0) << fresh.output;
    const Testing::MeshReport a = reportOf(file("edited.stl")), b = reportOf(file("fresh.stl"));
    EXPECT_TRUE(Testing::isWatertight(a)) << a;
    // The edited design must end at the very mesh that a design made with 0.4 gives: the same
    // number of triangles, and a volume equal to one part in a million.
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_NEAR(a.volume, b.volume, 1e-6 * b.volume);

    // Opened again, the design recomputes its mesh body in place, and undo takes the change back.
    const Outcome reopened = volfield("open " + file("first.vfd").string() +
                                      " set 1.ConstantDensity=0.4 tree undo "
                                      "save " +
                                      file("undone.stl").string() + " tree");
    ASSERT_EQ(reopened.status, 0) << reopened.output;
    EXPECT_EQ(reopened.output.find("Mesh 2"), std::string::npos) << "no second mesh body: " << reopened.output;
    const Testing::MeshReport undone = reportOf(file("undone.stl"));
    // Density 0.3 against 0.4 should leave about 0.75 of the volume, so 0.9 tells the two meshes
    // apart with room for sampling error. Had undo not reached the mesh body, the ratio would be
    // 1.
    EXPECT_LT(undone.volume, 0.9 * a.volume) << "the mesh of density 0.3 is back";
}

TEST_F(Program, OffsetsRaiseOrLowerTheLatticeNearFacesAndRemoveTakesTheModelOut) {
    const std::string lattice = "open Examples/bracket.step lattice --size 6 --density 0.3 ";
    // The same faces, thickness and blend serve both offsets, so only the density and `--lower`
    // set the skin apart from the void.
    const std::string near = " offset --near face:1,face:2,face:3 --thickness 2 --blend 1 ";
    const Outcome plain = volfield(lattice + "mesh --side 48 save " + file("plain.stl").string());
    // `tree` stands on both sides of `remove`, so the one output shows the body before and after
    // the removal.
    const Outcome skin =
        volfield(lattice + near + "--density 1 mesh --side 48 save " + file("skin.stl").string() + " tree remove tree");
    const Outcome voided =
        volfield(lattice + near + "--density 0.05 --lower mesh --side 48 save " + file("void.stl").string());
    // Checked before any output or mesh is read: a run that failed would leave no file, and the
    // later failures would hide its message.
    for (const Outcome* run : {&plain, &skin, &voided})
        ASSERT_EQ(run->status, 0) << run->output;
    EXPECT_NE(skin.output.find("offset: density 1 within 2 mm of face:1,face:2,face:3 in 'bracket', feature 2"),
              std::string::npos)
        << skin.output;
    EXPECT_NE(skin.output.find("2 Modify Volumetric Lattice: ok"), std::string::npos) << skin.output;
    EXPECT_NE(skin.output.find("OffsetThickness 2 mm, OffsetBlendDistance 1 mm, OffsetSolidity 1"), std::string::npos)
        << skin.output;
    const Testing::MeshReport a = reportOf(file("plain.stl")), b = reportOf(file("skin.stl")),
                              c = reportOf(file("void.stl"));
    EXPECT_TRUE(Testing::isWatertight(b)) << b;
    // The lattice has density 0.3; a skin of density 1 must add more than 5 percent to the plain
    // volume, and a void of 0.05 must take off more than 5 percent.
    EXPECT_GT(b.volume, a.volume * 1.05) << "a skin adds solid near the faces";
    EXPECT_LT(c.volume, a.volume * 0.95) << "a void takes it away";

    // The numbers follow the steps: lattice 1, offset 2, mesh 3, remove 4. A removal is thus a
    // feature of its own and does not delete the lattice from the timeline.
    EXPECT_NE(skin.output.find("remove: Volumetric Model 1 of 'bracket', feature 4"), std::string::npos) << skin.output;
    EXPECT_NE(skin.output.find("4 Remove Volumetric Model: ok"), std::string::npos) << skin.output;
    EXPECT_NE(skin.output.find("bracket: solid, hidden, filled by"), std::string::npos) << "before the removal";
    // The first and the last match are at the same place only if there is one match. Both searches
    // would also agree on npos, which is why the line above first requires the phrase to be there.
    EXPECT_EQ(skin.output.rfind("filled by"), skin.output.find("filled by")) << "and none after it: " << skin.output;

    struct Case {
        std::string line;
        int status;
        std::string says;
    };
    // The statuses differ by when the mistake shows: a density of 2 is refused from the words
    // alone, with 2, while face:999 or a step without its lattice is found only against the
    // design, with 1.
    for (const Case& failing : {
             Case{"open Examples/bracket.step offset --near face:1", 1, "Add a 'lattice' step before 'offset'"},
             Case{lattice + "offset --near face:999", 1, "Give face:N with N from 1 to"},
             Case{lattice + "offset --near face:1 --density 2", 2, "give --density as a number from 0 to 1"},
             Case{"open Examples/bracket.step remove", 1, "Add a 'lattice' step before 'remove'"},
         }) {
        const Outcome run = volfield(failing.line);
        EXPECT_EQ(run.status, failing.status) << failing.line << "\n" << run.output;
        EXPECT_NE(run.output.find(failing.says), std::string::npos) << failing.line << "\n" << run.output;
    }
}

TEST_F(Program, CarvesATextureIntoTheFacesOfABodyAndTakesANewDepthInTheTimeline) {
    // The mesh is saved at depth 1, before `set` makes it 0.5, so the volume below belongs to the
    // deeper texture while the tree shows the new depth.
    const Outcome run =
        volfield("open Examples/bracket.step texture --on face:all --pattern voronoi --depth 1 --size 4 mesh --side "
                 "48 save " +
                 file("textured.stl").string() + " set 1.Depth=0.5 tree");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("texture: voronoi 1 mm deep in cells of 4 mm on "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("faces of 'bracket', feature 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1 Volumetric Texture: ok"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Depth 0.5 mm, SizeX 4 mm"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 Volumetric Model To Mesh (with Mesh Body): ok"), std::string::npos) << run.output;
    const Testing::MeshReport report = reportOf(file("textured.stl"));
    EXPECT_TRUE(Testing::isWatertight(report)) << report;
    // The texture carves the bracket's 31422 mm3 within a millimetre of its faces, and leaves the rest.
    EXPECT_LT(report.volume, 0.99 * 31422.4);
    // The bounds are about 28280 and 31108 mm3: the carving must take away at least 1 percent and
    // at most 10 percent. An untouched body fails the upper one.
    EXPECT_GT(report.volume, 0.9 * 31422.4);

    // The lines are made std::string so that volfield takes them as they are and the messages can
    // stream them; the tuples must be of one type to form the list.
    for (const auto& [line, status, says] :
         {std::tuple{std::string("open Examples/bracket.step texture --pattern stripes"), 2, "Give one of perlin"},
          std::tuple{std::string("open Examples/bracket.step texture --clear face:1"), 2, "give --clear with"},
          std::tuple{std::string("open Examples/bracket.step texture --on face:0"), 1, "Give face:N with N from 1"}}) {
        const Outcome refused = volfield(line);
        EXPECT_EQ(refused.status, status) << line << "\n" << refused.output;
        EXPECT_NE(refused.output.find(says), std::string::npos) << line << "\n" << refused.output;
    }
}

TEST_F(Program, NamesGeometryByTheRefsThatTreeFacesLists) {
    // The tree is printed and the mesh saved in one run; tile.stl then serves as a second body,
    // which takes the name `tile` from its file.
    const Outcome listed = volfield("open Examples/bracket.step tree --faces save " + file("tile.stl").string());
    ASSERT_EQ(listed.status, 0) << listed.output;
    // The indent and the line break are part of the searched text, so the whole line must match:
    // reference, size and centre.
    EXPECT_NE(listed.output.find("    face:20 2426 mm2 about (44.86, 20, 6)\n"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("    edge:35 66 mm about (39, 0, 0)\n"), std::string::npos) << listed.output;

    // Faces, edges and vertices of the body, a face group of a mesh body, and a whole body by its name.
    const std::string lattice = "open Examples/bracket.step open " + file("tile.stl").string() +
                                " lattice --body bracket --size 8 lattice --body tile --size 8 ";
    // A bare reference means the body given by `--body`; `tile/face:1` reaches into another body,
    // and `tile` alone names all of it. The two lattices are features 1 and 2, so the offset is
    // feature 3.
    const Outcome near = volfield(lattice + "offset --body bracket --near face:20,edge:35,vertex:1,tile/face:1,tile "
                                            "--thickness 1 tree --faces");
    ASSERT_EQ(near.status, 0) << near.output;
    EXPECT_NE(near.output.find("offset: density 1 within 1 mm of face:20,edge:35,vertex:1,tile/face:1,"
                               "tile in 'bracket', feature 3"),
              std::string::npos)
        << near.output;
    EXPECT_NE(near.output.find("3 Modify Volumetric Lattice: ok"), std::string::npos) << near.output;
    EXPECT_NE(near.output.find("  tile: mesh of "), std::string::npos) << near.output;
    EXPECT_NE(near.output.find("    face:1 "), std::string::npos) << "its one face group: " << near.output;

    // Each of these lines is well formed but names geometry that the step can't take or the design
    // doesn't have, hence status 1 throughout.
    for (const auto& [line, says] : {
             std::pair{std::string("open Examples/bracket.step texture --on edge:1"),
                       "--on takes face:N or face:all, not 'edge:1'."},
             std::pair{lattice + "offset --near tile/face:2", "Give face:N with N from 1 to 1 of 'tile'"},
             std::pair{lattice + "offset --near nothing", "has no body named 'nothing'"},
         }) {
        const Outcome refused = volfield(line);
        EXPECT_EQ(refused.status, 1) << line << "\n" << refused.output;
        EXPECT_NE(refused.output.find(says), std::string::npos) << line << "\n" << refused.output;
    }
}

TEST_F(Program, ChangesADesignModelledDirectlyAtOnceWithoutATimeline) {
    // The steps before `set` must work on a design without a timeline, and `set` has to come last:
    // it needs a feature to change, so it fails and ends the run with 1.
    const Outcome run = volfield("open Tests/Fixtures/legacy-lattice-direct.vfd mesh --side 32 remove lattice --size 8 "
                                 "--density 0.3 tree set 1.ConstantDensity=0.2");
    EXPECT_EQ(run.status, 1) << "only the last step fails: " << run.output;
    EXPECT_NE(run.output.find("mesh: 'Gyroid Mesh', "), std::string::npos) << run.output;
    // The line break right after the name shows that no feature number follows, unlike the `,
    // feature 4` printed for a design with a timeline.
    EXPECT_NE(run.output.find("remove: Gyroid of 'Block'\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("lattice: gyroid cells of 8 mm at density 0.3 in 'Block'\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("timeline:\n  (none: the design is modelled directly)\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Block: solid, hidden, filled by "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the design is modelled directly: it keeps no features"), std::string::npos)
        << run.output;
}

TEST_F(Program, SaysWhatToChangeForABodyItCannotFillAndTouchesNoFile) {
    std::string error;
    ASSERT_EQ(volfield("open Examples/bracket.step save " + file("bracket.stl").string()).status, 0);
    auto mesh = KLV::readMeshFile(file("bracket.stl"), error);
    ASSERT_TRUE(mesh) << error;
    KLV::MeshData open = *mesh;
    // Three indices make a triangle, so this drops the last one and leaves a hole with three open
    // edges.
    open.triangles.resize(open.triangles.size() - 3);
    writeStl(file("open.stl"), open);
    KLV::MeshData insideOut = *mesh;
    // Swapping two corners of a triangle turns its winding round: (0, 1, 2) becomes (0, 2, 1).
    // Done to them all, the mesh stays closed but faces inward.
    for (std::size_t t = 0; t < insideOut.triangles.size(); t += 3)
        std::swap(insideOut.triangles[t + 1], insideOut.triangles[t + 2]);
    writeStl(file("inside-out.stl"), insideOut);
    // Stands for a file from an earlier run. The temporary stream closes at the end of the
    // statement, so the 25 bytes are on disk before the size is taken.
    std::ofstream(file("kept.stl")) << "solid kept\nendsolid kept\n";
    const auto kept = fs::file_size(file("kept.stl"));

    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    const std::string save = " save " + file("kept.stl").string();
    for (const Case& c : {
             Case{"open " + file("open.stl").string() + " lattice mesh", 1, "it is open or inside out. Mend it"},
             Case{"open " + file("inside-out.stl").string() + " lattice mesh", 1, "it is open or inside out"},
             Case{"open Examples/bracket.step lattice --body plate", 1,
                  "has no body named 'plate'. Give one of 'bracket'."},
             Case{"lattice", 1, "Open a STEP or mesh file first"},
             Case{"open Examples/bracket.step mesh", 1, "Add a 'lattice' step before 'mesh'"},
             Case{"open Examples/bracket.step lattice --density 1.4", 2, "give a number from 0 to 1"},
             Case{"open Examples/bracket.step lattice --cell diamond", 2, "Give one of gyroid, schwarz-d"},
             Case{"open Examples/bracket.step lattice lattice", 1, "or give another body with --body"},
             Case{"open Examples/bracket.step lattice set 1.ConstantDensity=1.5", 1, "a value within its range"},
         }) {
        // Each line ends with a save over kept.stl, which a run that went on after its failure
        // would overwrite with a mesh.
        const Outcome run = volfield(c.arguments + save);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // Checked once after all the cases: a single one that wrote, emptied or removed the file would
    // show here.
    EXPECT_EQ(fs::file_size(file("kept.stl")), kept);
}

TEST_F(Program, CtrlCEndsTheRunAsInterruptedAndLeavesTheOldFileWhole) {
    std::ofstream(file("kept.stl")) << "solid kept\nendsolid kept\n";
    const auto kept = fs::file_size(file("kept.stl"));
    const std::string output = file("kept.stl").string();
    // Meshing this finely takes far longer than the moment the program needs to start.
    std::vector<std::string> words{
        VOLFIELD_PROGRAM, "open", "Examples/bracket.step", "lattice", "mesh", "--side", "1024", "save", output};
    // posix_spawn wants an array of plain char pointers that ends in null. They point into
    // `words`, which must therefore stay unchanged until the program is started.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t program = 0;
    // Spawned without a shell, so the signal below goes to the program itself and the status comes
    // straight from it.
    ASSERT_EQ(posix_spawn(&program, VOLFIELD_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);
    // The program needs time to start and to take over SIGINT; a signal that came sooner would end
    // it by the default action, and the WIFEXITED check would fail.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(program, SIGINT);
    int status = 0;
    // Waits for the program to end, however long that takes, so the file is not measured while a
    // write could still be going on.
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal, not by the program";
    // 130 is the shell's convention for an interrupted command: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(fs::file_size(file("kept.stl")), kept);
}

TEST_F(Program, RefusesABadLineBeforeAnyStepRunsAndTouchesNoFile) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    const std::string save = " save " + file("never.stl").string();
    for (const Case& c : {Case{"latice", "is not a step"}, Case{"open --hidden", "FILE is required"},
                          Case{"open notes.txt", "give a .vfd, .step"},
                          Case{"open Examples/bracket.step save out.doc", "cannot save"}}) {
        // `open --hidden` gets no save after it, because a word that follows could be taken for
        // the FILE whose absence is being tested.
        const Outcome run =
            volfield(std::string(c.arguments) + (std::string(c.arguments) == "open --hidden" ? "" : save));
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // The cases share this one path, and its absence shows that none of them got as far as saving.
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

    // `undo` takes back the `open`, which leaves the design with nothing to save; the step must
    // then fail and not write an empty mesh.
    const Outcome nothing = volfield("open Examples/bracket.step undo save " + file("kept.stl").string());
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.output.find("nothing visible"), std::string::npos) << nothing.output;
    // Nothing has been done yet, so there is no step to take back, and that counts as a failure.
    EXPECT_EQ(volfield("undo").status, 1);
}

TEST_F(Program, RunsTheAddInsSelfChecksALineEach) {
    const Outcome run = volfield("selfcheck");
    EXPECT_EQ(run.status, 0) << run.output;
    std::size_t passed = 0;
    // Counts the checks by their `ok ` marks, moving one character past each match. The number
    // expected is exact, so a self-check added or dropped must be matched here.
    for (std::size_t at = run.output.find("ok "); at != std::string::npos; at = run.output.find("ok ", at + 1))
        ++passed;
    EXPECT_EQ(passed, 7u) << run.output;
}

// The reference was recorded from this design; a change of the lattice, or of how it is sampled, shows here.
TEST_F(Program, TheExampleDesignSamplesAsItsStoredReferenceAndADifferentDensityDoesNot) {
    // The program looks for the reference in the folder given by `--dir`; a copy there keeps the
    // stored fixture out of its reach.
    fs::copy_file("Tests/Fixtures/Validation/bracket-gyroid.xml", file("bracket-gyroid.xml"));
    const std::string design = "open Examples/bracket.step lattice --cell gyroid --size 6 ";
    // file("") is the temporary folder itself. Only the density differs between this run and the
    // next, so the difference reported there comes from the lattice.
    const Outcome same = volfield(design + "--density 0.35 validate bracket-gyroid --dir " + file("").string());
    EXPECT_EQ(same.status, 0) << same.output;
    EXPECT_NE(same.output.find("agrees with its reference"), std::string::npos) << same.output;

    const Outcome other = volfield(design + "--density 0.3 validate bracket-gyroid --dir " + file("").string());
    EXPECT_EQ(other.status, 1) << other.output;
    EXPECT_NE(other.output.find("Attribute value difference:"), std::string::npos) << other.output;
    EXPECT_EQ(volfield("validate ../escape").status, 2) << "a name is a plain file name";
}

TEST_F(Program, TheValidationTakesItsKeysAndLeavesTheWordsAfterThemToTheNextSteps) {
    const std::string dir = " --dir " + file("").string();
    // The first `validate few` finds no reference and records one; the second finds it and
    // compares. Its keys come in the other order, which must not matter.
    const Outcome run =
        volfield("open Examples/bracket.step lattice --size 6 validate few resolution=6 bins=3" + dir +
                 " validate few bins=3 resolution=6" + dir + " command \"Volumetric.Query getResolution\"");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("recorded few.xml"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("few agrees with its reference"), std::string::npos) << run.output;
    // 64 is also what the text command test expects once its setting is undone, so the resolution
    // of 6 given to the validation has not changed the design's own.
    EXPECT_NE(run.output.find("\n64\n"), std::string::npos) << "the command after the validations ran: " << run.output;

    std::ifstream recorded(file("few.xml"));
    // Reads the whole file into one string, so that the elements can be counted by plain search
    // with no XML parser.
    const std::string xml((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
    std::size_t bars = 0, channels = 0;
    for (std::size_t at = xml.find("<bar "); at != std::string::npos; at = xml.find("<bar ", at + 1))
        ++bars;
    for (std::size_t at = xml.find("<component_"); at != std::string::npos; at = xml.find("<component_", at + 1))
        ++channels;
    // Without this, a file with neither channels nor bars would pass the next check as 0 = 3 x 0.
    EXPECT_GT(channels, 0u) << xml;
    // With bins=3, four channels would need twelve bars in all.
    EXPECT_EQ(bars, 3 * channels) << "each channel has the bins asked for";

    EXPECT_EQ(volfield("validate few resolution").status, 2) << "a word that is no KEY=VALUE is the next step";
}

// Made by Tests/Fixtures/Generators/MakeLegacyLattice as the earlier program stored its designs.
TEST_F(Program, ADesignOfTheEarlierFormatOpensAsALatticeFeatureOnceAndForAll) {
    // Saving after the old design has been opened stores what the conversion made of it, and that
    // file is the input of the second half.
    const Outcome opened = volfield("open Tests/Fixtures/legacy-lattice.vfd tree save " + file("again.vfd").string());
    EXPECT_EQ(opened.status, 0) << opened.output;
    EXPECT_NE(opened.output.find("1 Create Volumetric Lattice: ok"), std::string::npos) << opened.output;
    EXPECT_NE(opened.output.find("ConstantDensity 0.35, SizeX 6 mm"), std::string::npos) << opened.output;
    EXPECT_NE(opened.output.find("Block: solid, filled by Gyroid"), std::string::npos) << opened.output;

    // The converted design must come back with its one lattice feature; a conversion applied again
    // at each opening would add another.
    const Outcome again = volfield("open " + file("again.vfd").string() + " tree");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("2 "), std::string::npos) << "no second feature: " << again.output;
    EXPECT_NE(again.output.find("1 Create Volumetric Lattice: ok"), std::string::npos) << again.output;
}

TEST_F(Program, SavesAPictureOfTheModelRayMarchedAndCut) {
    // Both pictures come from one design in one run, and `--section` belongs to the second save
    // alone, so the cut is the only difference asked for.
    const Outcome run = volfield("open Examples/bracket.step lattice --size 6 save " + file("whole.png").string() +
                                 " save " + file("cut.png").string() + " --section z=20");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"whole.png", "cut.png"}) {
        std::ifstream in(file(name), std::ios::binary);
        char magic[8] = {};
        in.read(magic, 8);
        // A PNG starts with a byte that is not text and then the letters P, N, G, so the
        // comparison begins at the second byte.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << name;
    }
    EXPECT_NE(fs::file_size(file("whole.png")), fs::file_size(file("cut.png"))) << "the section shows";
    // An unknown axis and an option that does not suit the file type are both refused as a bad
    // line, with 2.
    EXPECT_EQ(volfield("save x.png --section q=3").status, 2);
    EXPECT_EQ(volfield("save x.stl --as-mesh").status, 2);
}

TEST_F(Program, RunsTextCommandsOnTheDesignWhoseValuesAreSavedAndUndone) {
    const std::string design = file("resolution.vfd").string();
    // The escaped quotes reach the shell, which hands each text command to the program as a single
    // word.
    const Outcome set = volfield("open Examples/bracket.step lattice command \"Volumetric.Control setResolution 32\" "
                                 "command \"Volumetric.Query getResolution\" save " +
                                 design);
    ASSERT_EQ(set.status, 0) << set.output;
    // The query's answer must follow directly on the `Done.` of the setting, which shows that the
    // commands ran in the order of the line.
    EXPECT_NE(set.output.find("Done.\n32\n"), std::string::npos) << set.output;
    // A new process has only the file to go by, so 32 here means the setting was saved with the
    // design.
    const Outcome reopened = volfield("open " + design + " command \"Volumetric.Query getResolution\"");
    EXPECT_NE(reopened.output.find("32"), std::string::npos) << "saved: " << reopened.output;
    const Outcome undone =
        volfield("open Examples/bracket.step lattice command \"Volumetric.Control setResolution 32\" "
                 "undo command \"Volumetric.Query getResolution\"");
    // After the undo the answer is 64 again, so a setting made by a text command is a change that
    // undo takes back like those of the other steps.
    EXPECT_NE(undone.output.find("undone\n64"), std::string::npos) << undone.output;

    // The missing value lies inside the quoted command, so it shows only when the step runs, and
    // the status is 1 and not 2.
    const Outcome failed = volfield("open Examples/bracket.step command \"Volumetric.Control setResolution\"");
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(failed.output.find("failed"), std::string::npos) << failed.output;
}

} // namespace
