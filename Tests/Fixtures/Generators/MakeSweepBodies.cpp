// Writes the bodies of our own that scripts/sweep-bodies fills besides the ones it finds: curved, knotted and
// thin-walled ones that are closed, and an open one that must be refused with a reason, or meshed all the same.
//   torus.step      a ring of 30 mm with a tube of 8 mm radius
//   thin-cup.step   a cup of 40 mm across whose wall and floor are 0.5 mm thick
//   thin-plate.step a plate of 40 x 30 mm and 0.3 mm thick, turned off the grid's axes
//   knot.stl        a trefoil knot, a tube of 2.5 mm radius along it, as a mesh
//   open-box.stl    a box of 20 mm without its top, as a mesh
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Writer.hxx>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Point = std::array<double, 3>;
using Triangle = std::array<Point, 3>;

bool writeStep(const TopoDS_Shape& shape, const std::filesystem::path& path) {
    // The writer reports each transfer on the console unless its printers are taken away.
    const Message_SequenceOfPrinters printers = Message::DefaultMessenger()->Printers();
    for (const auto& printer : printers)
        Message::DefaultMessenger()->RemovePrinter(printer);
    STEPControl_Writer writer;
    return writer.Transfer(shape, STEPControl_AsIs) == IFSelect_RetDone &&
           writer.Write(path.string().c_str()) == IFSelect_RetDone;
}

bool writeStl(const std::vector<Triangle>& triangles, const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary);
    char header[80] = "volfield sweep body";
    file.write(header, sizeof header);
    const auto count = std::uint32_t(triangles.size());
    file.write(reinterpret_cast<const char*>(&count), 4);
    for (const Triangle& triangle : triangles) {
        const float normal[3] = {0, 0, 0};
        file.write(reinterpret_cast<const char*>(normal), sizeof normal);
        for (const Point& corner : triangle) {
            const float xyz[3] = {float(corner[0]), float(corner[1]), float(corner[2])};
            file.write(reinterpret_cast<const char*>(xyz), sizeof xyz);
        }
        file.write("\0\0", 2);
    }
    return bool(file);
}

Point add(const Point& a, const Point& b, double scale = 1) {
    return {a[0] + scale * b[0], a[1] + scale * b[1], a[2] + scale * b[2]};
}
Point cross(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Point unit(const Point& a) {
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / length, a[1] / length, a[2] / length};
}

/// A closed tube around the trefoil knot, its rings framed by the curve's derivatives, quads split in two.
std::vector<Triangle> trefoilTube(double scale, double radius, int along, int around) {
    const auto at = [scale](double t) -> Point {
        return {scale * (std::sin(t) + 2 * std::sin(2 * t)), scale * (std::cos(t) - 2 * std::cos(2 * t)),
                scale * -std::sin(3 * t)};
    };
    std::vector<std::vector<Point>> rings;
    for (int i = 0; i < along; ++i) {
        const double t = 2 * M_PI * i / along, h = 1e-4;
        const Point centre = at(t);
        const Point tangent = unit(add(at(t + h), at(t - h), -1));
        const Point bend = add(add(at(t + h), at(t - h)), centre, -2);
        const Point normal = unit(cross(cross(tangent, bend), tangent));
        const Point binormal = cross(tangent, normal);
        std::vector<Point> ring;
        for (int j = 0; j < around; ++j) {
            const double a = 2 * M_PI * j / around;
            ring.push_back(add(add(centre, normal, radius * std::cos(a)), binormal, radius * std::sin(a)));
        }
        rings.push_back(ring);
    }
    std::vector<Triangle> triangles;
    for (int i = 0; i < along; ++i)
        for (int j = 0; j < around; ++j) {
            const auto& ring = rings[i];
            const auto& next = rings[(i + 1) % along];
            const int k = (j + 1) % around;
            triangles.push_back({ring[j], next[k], next[j]});
            triangles.push_back({ring[j], ring[k], next[k]});
        }
    return triangles;
}

/// The five faces of a box without its top, wound outward.
std::vector<Triangle> openBox(double side) {
    const auto p = [side](int x, int y, int z) -> Point { return {side * x, side * y, side * z}; };
    return {
        {p(0, 0, 0), p(1, 1, 0), p(1, 0, 0)}, {p(0, 0, 0), p(0, 1, 0), p(1, 1, 0)}, // bottom
        {p(0, 0, 0), p(1, 0, 0), p(1, 0, 1)}, {p(0, 0, 0), p(1, 0, 1), p(0, 0, 1)}, // front
        {p(0, 1, 0), p(1, 1, 1), p(1, 1, 0)}, {p(0, 1, 0), p(0, 1, 1), p(1, 1, 1)}, // back
        {p(0, 0, 0), p(0, 1, 1), p(0, 1, 0)}, {p(0, 0, 0), p(0, 0, 1), p(0, 1, 1)}, // left
        {p(1, 0, 0), p(1, 1, 0), p(1, 1, 1)}, {p(1, 0, 0), p(1, 1, 1), p(1, 0, 1)}, // right
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSweepBodies FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    const TopoDS_Shape torus = BRepPrimAPI_MakeTorus(30.0, 8.0).Solid();
    const TopoDS_Shape outer = BRepPrimAPI_MakeCylinder(20.0, 30.0).Solid();
    const TopoDS_Shape inner = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0.5), gp::DZ()), 19.5, 30.0).Solid();
    const TopoDS_Shape cup = BRepAlgoAPI_Cut(outer, inner).Shape();
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp::Origin(), gp_Dir(1, 2, 3)), 0.4);
    const TopoDS_Shape plate =
        BRepBuilderAPI_Transform(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(40, 30, 0.3)).Solid(), turn).Shape();

    const bool written = writeStep(torus, folder / "torus.step") && writeStep(cup, folder / "thin-cup.step") &&
                         writeStep(plate, folder / "thin-plate.step") &&
                         writeStl(trefoilTube(8.0, 2.5, 240, 24), folder / "knot.stl") &&
                         writeStl(openBox(20.0), folder / "open-box.stl");
    if (!written) {
        std::fprintf(stderr, "could not write the bodies into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
