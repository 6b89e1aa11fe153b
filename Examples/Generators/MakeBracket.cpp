// Writes the example part, an L-shaped mounting bracket of 80 x 40 mm with a 50 mm wall, a gusset, rounded edges,
// two counterbored holes in its base and two holes in its wall, as a STEP file in millimetres.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kLength = 80, kWidth = 40, kThickness = 6, kHeight = 50;
constexpr double kRibWidth = 6, kRibReach = 30;

TopoDS_Shape cylinder(const gp_Pnt& base, const gp_Dir& axis, double radius, double length) {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(base, axis), radius, length).Shape();
}

/// The base, the wall at its end, and a triangular rib between them in the middle of the width.
TopoDS_Shape plates() {
    TopoDS_Shape body = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kLength, kWidth, kThickness).Shape(),
                                         BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kThickness, kWidth, kHeight).Shape())
                            .Shape();
    const double y = kWidth / 2 - kRibWidth / 2;
    BRepBuilderAPI_MakePolygon outline(gp_Pnt(kThickness, y, kThickness), gp_Pnt(kThickness + kRibReach, y, kThickness),
                                       gp_Pnt(kThickness, y, kThickness + kRibReach), true);
    const TopoDS_Shape rib =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire()).Face(), gp_Vec(0, kRibWidth, 0)).Shape();
    return BRepAlgoAPI_Fuse(body, rib).Shape();
}

/// Rounds the free end of the base, the inner corner beside the rib and the top of the wall.
TopoDS_Shape rounded(const TopoDS_Shape& body) {
    BRepFilletAPI_MakeFillet fillet(body);
    for (TopExp_Explorer edges(body, TopAbs_EDGE); edges.More(); edges.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
        TopoDS_Vertex first, last;
        TopExp::Vertices(edge, first, last);
        const gp_Pnt p = BRep_Tool::Pnt(first), q = BRep_Tool::Pnt(last);
        const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        const bool vertical = near(p.X(), q.X()) && near(p.Y(), q.Y());
        const bool alongY = near(p.X(), q.X()) && near(p.Z(), q.Z());
        const bool besideRib = std::max(p.Y(), q.Y()) <= kWidth / 2 - kRibWidth / 2 + 1e-9 ||
                               std::min(p.Y(), q.Y()) >= kWidth / 2 + kRibWidth / 2 - 1e-9;
        if (vertical && near(p.X(), kLength))
            fillet.Add(8, edge);
        else if (alongY && near(p.X(), kThickness) && near(p.Z(), kThickness) && besideRib)
            fillet.Add(4, edge);
        else if (alongY && near(p.X(), 0) && near(p.Z(), kHeight))
            fillet.Add(2, edge);
    }
    return fillet.Shape();
}

TopoDS_Shape drilled(TopoDS_Shape body) {
    for (const auto& [x, y] : {std::pair{52.0, 10.0}, std::pair{68.0, 30.0}}) {
        body = BRepAlgoAPI_Cut(body, cylinder(gp_Pnt(x, y, -1), gp_Dir(0, 0, 1), 3.2, kThickness + 2)).Shape();
        body = BRepAlgoAPI_Cut(body, cylinder(gp_Pnt(x, y, kThickness - 2.5), gp_Dir(0, 0, 1), 5.5, 3)).Shape();
    }
    for (const double y : {10.0, 30.0})
        body = BRepAlgoAPI_Cut(body, cylinder(gp_Pnt(-1, y, 38), gp_Dir(1, 0, 0), 2.6, kThickness + 2)).Shape();
    return body;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeBracket FILE.step\n");
        return 2;
    }
    const TopoDS_Shape bracket = drilled(rounded(plates()));
    Interface_Static::SetCVal("write.step.unit", "MM");
    STEPControl_Writer writer;
    writer.Transfer(bracket, STEPControl_AsIs);
    return writer.Write(argv[1]) == IFSelect_RetDone ? 0 : 1;
}
