// Judges a mesh file with the one mesh check of the tests, for scripts that run the program: prints what the mesh
// is after welding in `float` and its box, and exits with 0 only when it is fit to print.
#include "Platform/Translation/MeshFiles.h"
#include "Tests/Support/MeshCheck.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: CheckMeshFile MESH-FILE\n";
        return 2;
    }
    std::string error;
    const auto mesh = KLV::readMeshFile(argv[1], error);
    if (!mesh) {
        std::cout << "unreadable: " << error << "\n";
        return 1;
    }
    const Testing::MeshReport report = Testing::checkMesh(Testing::MeshView(*mesh));
    const testing::AssertionResult watertight = Testing::isWatertight(report);
    std::cout << (watertight ? "watertight: " : "not watertight: ") << watertight.message() << "; box";
    for (const float value : report.min)
        std::cout << " " << value;
    for (const float value : report.max)
        std::cout << " " << value;
    std::cout << "\n";
    return watertight ? 0 : 1;
}
