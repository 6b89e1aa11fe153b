// The curves of edges, in the geometry library's kinds.
#include "Platform/Geometry/RkGeCircArc3d.h"
#include "Platform/Geometry/RkGeEllipArc3d.h"
#include "Platform/Geometry/RkGeLinearEnt3d.h"
#include "Platform/Geometry/RkGeNurbCurve3d.h"
#include "Platform/Modeller/BODY.h"
#include "Platform/Modeller/Private/BodyShape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopoDS.hxx>

namespace {

RkGePoint3d point(const gp_Pnt& p) {
    return {p.X(), p.Y(), p.Z()};
}
RkGeVector3d vector(const gp_Dir& d) {
    return {d.X(), d.Y(), d.Z()};
}

std::unique_ptr<RkGeCurve3d> nurbsOf(const Handle(Geom_Curve) & curve, double first, double last) {
    // Trimming comes first, so that the spline covers the edge's span and not the whole underlying
    // curve.
    const Handle(Geom_BSplineCurve) spline =
        GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, first, last));
    // The geometry library's splines spell out every knot: a periodic one is opened first.
    if (spline->IsPeriodic())
        spline->SetNotPeriodic();
    // The library keeps each distinct knot with a multiplicity. A cubic with knots 0 and 1, each
    // of multiplicity 4, is written out as 0, 0, 0, 0, 1, 1, 1, 1.
    std::vector<double> knots;
    for (int i = 1; i <= spline->NbKnots(); ++i)
        knots.insert(knots.end(), std::size_t(spline->Multiplicity(i)), spline->Knot(i));
    std::vector<RkGePoint3d> poles;
    // Stays empty for a non-rational spline.
    std::vector<double> weights;
    for (int i = 1; i <= spline->NbPoles(); ++i) {
        poles.push_back(point(spline->Pole(i)));
        if (spline->IsRational())
            weights.push_back(spline->Weight(i));
    }
    return std::make_unique<RkGeNurbCurve3d>(spline->Degree(), std::move(knots), std::move(poles), std::move(weights));
}

} // namespace

std::unique_ptr<RkGeCurve3d> EDGE::curve() const {
    const TopoDS_Edge& edge = TopoDS::Edge(body()->shape().edges(index() + 1));
    if (BRep_Tool::Degenerated(edge))
        return nullptr;
    double first = 0, last = 0;
    TopLoc_Location location;
    // The curve comes in its own coordinates, with the placement returned separately in location.
    // It is null for an edge that has only curves on faces.
    const Handle(Geom_Curve) raw = BRep_Tool::Curve(edge, location, first, last);
    if (raw.IsNull())
        return nullptr;
    // Transformed returns a copy, so geometry shared with other edges is not moved.
    const Handle(Geom_Curve) placed = Handle(Geom_Curve)::DownCast(raw->Transformed(location.Transformation()));
    // The adaptor applies the edge's placement itself, so the line, circle and ellipse cases must
    // not apply location again.
    const BRepAdaptor_Curve adaptor(edge);
    switch (adaptor.GetType()) {
    // The ends follow the curve's parameters, first to last, whatever the edge's orientation.
    case GeomAbs_Line: return std::make_unique<RkGeLineSeg3d>(point(adaptor.Value(first)), point(adaptor.Value(last)));
    case GeomAbs_Circle: {
        const gp_Circ circle = adaptor.Circle();
        // first and last are angles in radians from the X axis; 0 to pi/2 is a quarter circle.
        return std::make_unique<RkGeCircArc3d>(point(circle.Location()), vector(circle.Axis().Direction()),
                                               vector(circle.XAxis().Direction()), circle.Radius(), first, last);
    }
    case GeomAbs_Ellipse: {
        const gp_Elips ellipse = adaptor.Ellipse();
        // Here the parameter is not the polar angle: with radii 4 and 2, pi/4 gives the point
        // (2.83, 1.41) along the two axes.
        return std::make_unique<RkGeEllipArc3d>(point(ellipse.Location()), vector(ellipse.XAxis().Direction()),
                                                vector(ellipse.YAxis().Direction()), ellipse.MajorRadius(),
                                                ellipse.MinorRadius(), first, last);
    }
    default: return nurbsOf(placed, first, last);
    }
}
