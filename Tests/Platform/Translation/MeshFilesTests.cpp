/*
 * Reads and writes small meshes in a folder of their own and checks the mesh, the error text and
 * what is left on disk. One cube, kept as corner and face tables, is turned into OBJ, OFF, PLY and
 * text STL by the helpers, so results in different formats can be held against the same volume and
 * counts. The failure tests damage those strings, lower the process's file size limit, or pick a
 * target that cannot be written. Larger meshes come from strip().
 */
#include "Platform/Translation/MeshFiles.h"
#include "Tests/Support/MeshCheck.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

/// A folder of its own for each test, gone afterwards.
class MeshFiles : public testing::Test {
protected:
    // The process id keeps runs at the same time apart, and the test's name keeps the tests of one
    // run apart.
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("mesh-files-" + std::to_string(::getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is returned.
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
        return m_folder / name;
    }
    fs::path path(const std::string& name) const { return m_folder / name; }
    /// The names of every file in the folder, hidden ones too, in order.
    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no particular order, and the tests compare whole lists.
        std::ranges::sort(names);
        return names;
    }
    static std::string bytesOf(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

private:
    fs::path m_folder;
};

/// The unit cube, its faces as squares.
const char* const cubeCorners = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n";
// Corners count from 0 and run counterclockwise seen from outside: 0, 3, 2 turns about -z on the
// face z = 0. Swapping two corners of one face would leave the cube inconsistently oriented.
const int cubeFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

std::string cubeObj() {
    std::ostringstream text;
    std::istringstream corners(cubeCorners);
    for (std::string line; std::getline(corners, line);)
        text << "v " << line << "\n";
    text << "vn 0 0 1\n";
    // Mixes the ways OBJ names a corner: one-based with a normal, relative to the end, and
    // one-based alone. With 8 vertices, index 2 becomes -(8 - 2) = -6, the sixth from the last, so
    // the first face reads "f 1//1 4//1 -6 2".
    for (const auto& face : cubeFaces)
        text << "f " << face[0] + 1 << "//1 " << face[1] + 1 << "//1 " << -(8 - face[2]) << " " << face[3] + 1 << "\n";
    return text.str();
}

std::string cubeOff() {
    std::ostringstream text;
    // The third count, of edges, is 0 although a cube has 12, so reading must not depend on it.
    text << "OFF\n# a cube\n8 6 0\n" << cubeCorners;
    for (const auto& face : cubeFaces)
        text << "4 " << face[0] << " " << face[1] << " " << face[2] << " " << face[3] << "\n";
    return text.str();
}

std::string cubePly() {
    std::ostringstream text;
    text << "ply\nformat ascii 1.0\ncomment a cube\nelement vertex 8\nproperty float x\nproperty float y\n"
            "property float z\nproperty uchar red\nproperty uchar green\nproperty uchar blue\nelement face 6\n"
            "property list uchar int vertex_indices\nend_header\n";
    std::istringstream corners(cubeCorners);
    for (std::string line; std::getline(corners, line);)
        text << line << " 255 0 51\n";
    for (const auto& face : cubeFaces)
        text << "4 " << face[0] << " " << face[1] << " " << face[2] << " " << face[3] << "\n";
    return text.str();
}

std::string cubeTextStl() {
    std::ostringstream text;
    text << "solid cube\n";
    const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Each square is cut into two facets about its first corner: half 0 takes corners 0, 1, 2 and
    // half 1 takes 0, 2, 3. That gives 12 facets with 36 written vertices, which share nothing in
    // the file. The zero normals leave the orientation to the corner order.
    for (const auto& face : cubeFaces)
        for (const int half : {0, 1}) {
            text << " facet normal 0 0 0\n  outer loop\n";
            for (const int k : {0, 1 + half, 2 + half})
                text << "   vertex " << corners[face[k]][0] << " " << corners[face[k]][1] << " " << corners[face[k]][2]
                     << "\n";
            text << "  endloop\n endfacet\n";
        }
    text << "endsolid cube\n";
    return text.str();
}

TEST_F(MeshFiles, ReadsEachFormatAsTheSameClosedCube) {
    const std::pair<const char*, std::string> files[] = {
        {"cube.obj", cubeObj()}, {"cube.off", cubeOff()}, {"cube.ply", cubePly()}, {"cube.stl", cubeTextStl()}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        std::string error;
        const auto mesh = KLV::readMeshFile(write(name, bytes), error);
        ASSERT_TRUE(mesh) << error;
        const auto report = Testing::checkMesh(Testing::MeshView(mesh->positions, mesh->triangles));
        EXPECT_TRUE(Testing::isWatertight(report)) << report;
        EXPECT_DOUBLE_EQ(report.volume, 1.0);
    }
    std::string error;
    const auto colored = KLV::readMeshFile(path("cube.ply"), error);
    ASSERT_EQ(colored->colors.size(), 32u);
    // Eight vertices with four components each make 32, though the file gives three per vertex.
    // Component 2 is the first vertex's blue: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(colored->colors[2], 0.2f);
}

TEST_F(MeshFiles, WritesBinaryStlAndPlyThatReadBackExactly) {
    std::string error;
    const auto cube = KLV::readMeshFile(write("cube.ply", cubePly()), error);
    ASSERT_TRUE(cube);
    for (const char* name : {"out.stl", "out.ply"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(KLV::writeMeshFile(path(name), *cube, error)) << error;
        const auto back = KLV::readMeshFile(path(name), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->triangleCount(), 12u);
        EXPECT_DOUBLE_EQ(Testing::checkMesh(Testing::MeshView(back->positions, back->triangles)).volume, 1.0);
    }
    EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"cube.ply", "out.ply", "out.stl"}))
        << "nothing is left beside";
    // A header of 80 bytes, a count of 4, then 50 for each facet: 84 + 600 = 684. A text STL would
    // have another size.
    EXPECT_EQ(fs::file_size(path("out.stl")), 84u + 50u * 12u);
    const auto ply = KLV::readMeshFile(path("out.ply"), error);
    // Exact equality is asked of PLY alone, since STL keeps neither shared vertices nor these
    // colors.
    EXPECT_EQ(ply->positions, cube->positions);
    EXPECT_EQ(ply->triangles, cube->triangles);
    EXPECT_EQ(ply->colors, cube->colors);
}

TEST_F(MeshFiles, Writes3mfWithSharedVerticesAndWithoutZip64) {
    std::string error;
    const auto cube = KLV::readMeshFile(write("cube.off", cubeOff()), error);
    ASSERT_TRUE(KLV::writeMeshFile(path("cube.3mf"), *cube, error)) << error;
    const std::string bytes = bytesOf(path("cube.3mf"));
    const char zip64End[] = {0x50, 0x4b, 0x06, 0x06};
    // The array has no terminating zero, so the length is given.
    EXPECT_EQ(bytes.find(std::string(zip64End, 4)), std::string::npos);

    int failure = 0;
    zip_t* archive = zip_open(path("cube.3mf").c_str(), ZIP_RDONLY, &failure);
    ASSERT_TRUE(archive);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(archive, "3D/3dmodel.model", 0, &stat), 0);
    std::string model(stat.size, '\0');
    zip_file_t* entry = zip_fopen(archive, "3D/3dmodel.model", 0);
    ASSERT_EQ(zip_fread(entry, model.data(), stat.size), zip_int64_t(stat.size));
    zip_fclose(entry);
    zip_close(archive);
    EXPECT_NE(model.find("unit=\"millimeter\""), std::string::npos);
    std::size_t vertices = 0, triangles = 0;
    for (std::size_t at = 0; (at = model.find("<vertex ", at)) != std::string::npos; ++at)
        ++vertices;
    // The space after the name keeps the enclosing "<triangles" element out of the count.
    for (std::size_t at = 0; (at = model.find("<triangle ", at)) != std::string::npos; ++at)
        ++triangles;
    // Eight and not 36: triangles refer to common vertices.
    EXPECT_EQ(vertices, 8u);
    EXPECT_EQ(triangles, 12u);
}

// Builds a binary STL whose announced count may differ from the facets that follow. Its size is 84
// + 50 * facets, so binaryStl(5, 4) has 284 bytes where 334 are announced. `value` becomes the x
// of each facet's second corner, after three numbers of normal and three of the first corner.
std::string binaryStl(std::uint32_t announced, std::size_t facets, float value = 1.0f) {
    std::string bytes(80, ' ');
    bytes.append(reinterpret_cast<const char*>(&announced), 4);
    for (std::size_t f = 0; f < facets; ++f) {
        float numbers[12] = {0, 0, 1, 0, 0, 0, value, 0, 0, 0, 1, 0};
        bytes.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
        bytes.append(2, '\0');
    }
    return bytes;
}

TEST_F(MeshFiles, RefusesDamagedFilesNamingTheFileAndTheCause) {
    std::string plyCutShort = cubePly();
    // The last line, "4 3 0 4 7" with its line break, takes 10 bytes. Two more remove the previous
    // line's break and its last corner, so the text ends inside a face.
    plyCutShort.resize(plyCutShort.size() - 12);
    std::string offOutOfRange = cubeOff();
    // With 8 vertices the highest valid index is 7, so 8 is the first one beyond.
    offOutOfRange.replace(offOutOfRange.rfind("4 3 0 4 7"), 9, "4 3 0 4 8");
    std::string objNotFinite = cubeObj();
    objNotFinite.replace(objNotFinite.find("v 1 1 1"), 7, "v 1 nan 1");
    // Each file has one defect, and `cause` is the part of the message that must name it. In
    // "huge.stl" the announced facets would take over 200 GB, more than 32 bits can count, while
    // one facet is there. In "range.obj" indices start at 1, so 4 is just past the three vertices.
    const struct {
        const char* name;
        std::string bytes;
        const char* cause;
    } cases[] = {
        {"short.stl", binaryStl(5, 4), "cut short"},
        {"nan.stl", binaryStl(2, 2, NAN), "not finite"},
        {"huge.stl", binaryStl(0xffffffff, 1), "cut short"},
        {"short.ply", plyCutShort, "cut short"},
        {"noheader.ply", "ply\nformat ascii 1.0\nelement vertex 3\n", "cut short"},
        {"range.off", offOutOfRange, "out of range"},
        {"nan.obj", objNotFinite, "not finite"},
        {"range.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "out of range"},
        {"text.stl", "solid x\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n", "cut short"},
        {"cube.step", "ISO-10303-21;", "not a mesh file"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        // Fresh for each file, so an earlier message cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(KLV::readMeshFile(write(bad.name, bad.bytes), error));
        EXPECT_NE(error.find(bad.name), std::string::npos) << error;
        EXPECT_NE(error.find(bad.cause), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(KLV::readMeshFile(path("missing.obj"), error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

/// A strip of `count` triangles over a bumpy ground: its file is far larger than the cube's, zipped too.
KLV::MeshData strip(std::uint32_t count) {
    KLV::MeshData mesh;
    // The fixed seed gives the same heights on each call.
    std::minstd_rand bumps(7);
    std::uniform_real_distribution<float> height(0.0f, 1.0f);
    // Vertices alternate between the rows y = 0 and y = 1, and x grows by one every second vertex;
    // v = 5 lies at (2, 1).
    for (std::uint32_t v = 0; v < count + 2; ++v)
        mesh.positions.insert(mesh.positions.end(), {float(v / 2), float(v % 2), height(bumps)});
    // Odd triangles swap their last two corners so that all face the same side: t = 0 gives 0, 1,
    // 2 and t = 1 gives 1, 3, 2.
    for (std::uint32_t t = 0; t < count; ++t)
        mesh.triangles.insert(mesh.triangles.end(), {t, t + 1 + t % 2, t + 2 - t % 2});
    return mesh;
}

/// Files may grow to `bytes` while it lives: a write beyond fails as on a full disk, with `EFBIG` in place of
/// `ENOSPC`, on any file system and without privileges.
class FileSizeLimit {
public:
    // SIGXFSZ ends the process by default; ignored, it lets the write return EFBIG instead. The
    // limit and the signal's handling belong to the whole process, so the destructor puts both
    // back.
    explicit FileSizeLimit(rlim_t bytes) : m_signal(::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // The hard limit stays as it was, because an unprivileged process could not raise it
        // again.
        const rlimit limit{bytes, m_previous.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        ::signal(SIGXFSZ, m_signal);
    }
    // False when the system refused the limit, for example above the hard one; the writes would
    // then go through and prove nothing.
    bool isSet() const { return m_set; }

private:
    rlimit m_previous{};
    sighandler_t m_signal;
    bool m_set = false;
};

TEST_F(MeshFiles, AWriteThatFailsLeavesTheOldFileWholeNothingBesideAndSaysWhy) {
    std::string error;
    const auto cube = KLV::readMeshFile(write("cube.ply", cubePly()), error);
    ASSERT_TRUE(cube) << error;
    const KLV::MeshData large = strip(20000);
    for (const char* name : {"old.stl", "old.ply", "old.3mf"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(KLV::writeMeshFile(path(name), *cube, error)) << error;
        const std::string before = bytesOf(path(name));
        {
            const FileSizeLimit limit(64 * 1024);
            ASSERT_TRUE(limit.isSet());
            EXPECT_FALSE(KLV::writeMeshFile(path(name), large, error));
        }
        EXPECT_NE(error.find(path(name).string()), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
        EXPECT_EQ(bytesOf(path(name)), before) << "the old file is as it was";
        fs::remove(path(name));
        // With the target removed, a leftover temporary file would be the one extra name here.
        EXPECT_EQ(namesInFolder(), std::vector<std::string>{"cube.ply"}) << "no temporary file is left";

        // Without the limit the same mesh is written whole.
        ASSERT_TRUE(KLV::writeMeshFile(path(name), large, error)) << error;
        // Shows that the limit was what stopped the write: the file exceeds 65536 bytes even when
        // zipped.
        EXPECT_GT(fs::file_size(path(name)), 64u * 1024);
        fs::remove(path(name));
    }
}

// An STL's facets are made in batches on all threads while earlier batches are written. These end inside the third,
// and the smaller limit inside the second.
TEST_F(MeshFiles, AnStlOfManyBatchesHoldsEachFacetInItsPlaceAndALateFailureSaysWhy) {
    // Makes 84 + 50 * 150000 = 7500084 bytes. The limit of 4194304 below falls inside facet 83884,
    // well after the first bytes were written.
    const KLV::MeshData large = strip(150000);
    std::string error;
    ASSERT_TRUE(KLV::writeMeshFile(path("large.stl"), large, error)) << error;
    const std::string bytes = bytesOf(path("large.stl"));
    ASSERT_EQ(bytes.size(), 84u + 50u * large.triangleCount());
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, sizeof count);
    EXPECT_EQ(count, large.triangleCount());
    std::size_t misplaced = 0;
    for (std::size_t t = 0; t < large.triangleCount(); ++t)
        for (std::size_t k = 0; k < 3; ++k) {
            float corner[3];
            // Skips the header and count, the earlier facets and this facet's normal: for t = 1, k
            // = 0 the offset is 84 + 50 + 12 = 146. Copied, because such offsets are not aligned
            // for floats.
            std::memcpy(corner, bytes.data() + 84 + 50 * t + 12 * (k + 1), sizeof corner);
            misplaced += !std::equal(corner, corner + 3, &large.positions[3 * large.triangles[3 * t + k]]);
        }
    EXPECT_EQ(misplaced, 0u);

    {
        const FileSizeLimit limit(4 << 20);
        ASSERT_TRUE(limit.isSet());
        EXPECT_FALSE(KLV::writeMeshFile(path("large.stl"), large, error));
    }
    // The cause has to outlast the batch in which the write failed and reach the caller.
    EXPECT_NE(error.find(std::string("the file cannot be written: ") + std::strerror(EFBIG)), std::string::npos)
        << error;
    EXPECT_EQ(bytesOf(path("large.stl")), bytes) << "the old file is as it was";
    EXPECT_EQ(namesInFolder(), std::vector<std::string>{"large.stl"}) << "no temporary file is left";
}

TEST_F(MeshFiles, AWriteIntoAFolderThatIsNotThereOrOverAFolderSaysWhy) {
    std::string error;
    const auto cube = KLV::readMeshFile(write("cube.ply", cubePly()), error);
    ASSERT_TRUE(cube) << error;
    fs::create_directory(path("taken.stl"));
    const struct {
        fs::path target;
        std::error_code cause;
    } cases[] = {
        {path("missing") / "out.stl", std::make_error_code(std::errc::no_such_file_or_directory)},
        {path("taken.stl"), std::make_error_code(std::errc::is_a_directory)},
    };
    for (const auto& [target, cause] : cases) {
        SCOPED_TRACE(target.string());
        EXPECT_FALSE(KLV::writeMeshFile(target, *cube, error));
        // `error` is shared by both cases, but each message must hold its own target, so the first
        // cannot pass for the second.
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        EXPECT_NE(error.find(cause.message()), std::string::npos) << error;
    }
    // The missing folder was not created, and the folder in the target's place is still there.
    EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"cube.ply", "taken.stl"}));
}

} // namespace
