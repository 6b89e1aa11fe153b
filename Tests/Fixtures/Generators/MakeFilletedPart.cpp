// Writes a block of 40 x 30 x 20 mm, its every edge rounded to 4 mm, with a through hole of radius 6 mm along z, as
// a STEP file in inches: reading it back in millimetres must give the part its true size.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeFilletedPart FILE.step\n");
        return 2;
    }
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(40, 30, 20)).Solid();
    BRepFilletAPI_MakeFillet fillet(block);
    for (TopExp_Explorer edge(block, TopAbs_EDGE); edge.More(); edge.Next())
        fillet.Add(4.0, TopoDS::Edge(edge.Current()));
    const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 15, -1), gp::DZ()), 6.0, 22.0).Solid();
    // The writer labels the numbers with the unit but does not convert them, so the part is scaled here.
    gp_Trsf toInches;
    toInches.SetScale(gp::Origin(), 1.0 / 25.4);
    const TopoDS_Shape part = BRepBuilderAPI_Transform(BRepAlgoAPI_Cut(fillet.Shape(), hole).Shape(), toInches).Shape();

    STEPControl_Writer writer; // sets up the static settings, so it comes first
    Interface_Static::SetCVal("write.step.unit", "INCH");
    if (writer.Transfer(part, STEPControl_AsIs) != IFSelect_RetDone || writer.Write(argv[1]) != IFSelect_RetDone) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
