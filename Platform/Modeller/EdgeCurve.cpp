// An edge's curve in the geometry library's kinds.
#include "Platform/Geometry/RkGeCircArc3d.h"
#include "Platform/Geometry/RkGeEllipArc3d.h"
#include "Platform/Geometry/RkGeLinearEnt3d.h"
#include "Platform/Geometry/RkGeNurbCurve3d.h"
#include "Platform/Modeller/Private/BodyShape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

namespace {

RkGePoint3d toPoint(const gp_Pnt& p) {
    return {p.X(), p.Y(), p.Z()};
}

RkGeVector3d toVector(const gp_Dir& d) {
    return {d.X(), d.Y(), d.Z()};
}

/// The edge's curve between its ends as a spline, in the edge's place.
std::unique_ptr<RkGeCurve3d> asSpline(const TopoDS_Edge& edge) {
    TopLoc_Location location;
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
    if (curve.IsNull())
        return nullptr;
    Handle(Geom_BSplineCurve) spline = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, first, last));
    if (spline.IsNull())
        return nullptr;
    if (spline->IsPeriodic())
        spline->SetNotPeriodic();
    if (!location.IsIdentity())
        spline->Transform(location.Transformation());

    std::vector<double> knots;
    for (int knot = 1; knot <= spline->NbKnots(); ++knot)
        knots.insert(knots.end(), std::size_t(spline->Multiplicity(knot)), spline->Knot(knot));
    std::vector<RkGePoint3d> points;
    std::vector<double> weights;
    for (int pole = 1; pole <= spline->NbPoles(); ++pole) {
        points.push_back(toPoint(spline->Pole(pole)));
        if (spline->IsRational())
            weights.push_back(spline->Weight(pole));
    }
    return std::make_unique<RkGeNurbCurve3d>(spline->Degree(), std::move(knots), std::move(points), std::move(weights));
}

} // namespace

std::unique_ptr<RkGeCurve3d> EDGE::curve() const {
    const TopoDS_Edge& edge = TopoDS::Edge(body()->shape().edges(index() + 1));
    if (BRep_Tool::Degenerated(edge))
        return nullptr;
    const BRepAdaptor_Curve adaptor(edge);
    const double first = adaptor.FirstParameter(), last = adaptor.LastParameter();
    switch (adaptor.GetType()) {
    case GeomAbs_Line:
        return std::make_unique<RkGeLineSeg3d>(toPoint(adaptor.Value(first)), toPoint(adaptor.Value(last)));
    case GeomAbs_Circle: {
        const gp_Circ circle = adaptor.Circle();
        return std::make_unique<RkGeCircArc3d>(toPoint(circle.Location()), toVector(circle.Axis().Direction()),
                                               toVector(circle.XAxis().Direction()), circle.Radius(), first, last);
    }
    case GeomAbs_Ellipse: {
        const gp_Elips ellipse = adaptor.Ellipse();
        return std::make_unique<RkGeEllipArc3d>(toPoint(ellipse.Location()), toVector(ellipse.XAxis().Direction()),
                                                toVector(ellipse.YAxis().Direction()), ellipse.MajorRadius(),
                                                ellipse.MinorRadius(), first, last);
    }
    default: return asSpline(edge);
    }
}
