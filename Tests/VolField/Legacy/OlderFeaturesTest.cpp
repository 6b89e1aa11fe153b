// Features stored by the older versions of their classes, in designs that those versions wrote, opened by the host
// with the add-in's migrators.
#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/DesignFile.h"
#include "Platform/Host/DataModel/EntityChange.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "VolField/DesignCapture/DcVolFieldCreateLattice.h"
#include "VolField/DesignCapture/DcVolFieldModelToMesh.h"
#include "VolField/Model/VolFieldModel.h"
#include "VolField/Workers/VolFieldCreateLatticeWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldCreateLattice;
using DesignCapture::DcVolFieldModelToMesh;

class OlderFeatures : public testing::Test {
protected:
    OlderFeatures() { EXPECT_TRUE(Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY).isOk()); }
};

/// The element size that gives each axis of the box, grown by 1% of its diagonal for the cut, the number of cells
/// that the old resolution gave it: the middle of the sizes that do.
double elementSizeOf(orusdk::OruBBox<double> box, bool advanced, int resolution) {
    if (advanced) {
        const double grow = double(0.01f) * oru::length(box.extents());
        box = {box.minP() - oru::Vec3d{grow, grow, grow}, box.maxP() + oru::Vec3d{grow, grow, grow}};
    }
    const oru::Vec3d e = box.extents();
    const double scale = std::pow(1.0 / float(e[1] * e[0] * e[2]), 0.3333333333333333) * resolution;
    double lower = 0, upper = std::numeric_limits<double>::max();
    for (int axis = 0; axis < 3; ++axis) {
        const int cells = std::max(2, int(std::round(scale * e[axis])));
        lower = std::max(lower, e[axis] / (cells + 1));
        upper = std::min(upper, e[axis] / cells);
    }
    return (lower + upper) / 2;
}

// Version 0 stored no small meshes and version 1 no element size; both stored the cells along an edge. The lattice's
// description node and the model of the version-0 design are of their first versions too, which stored no scaling
// mode and no display resolutions.
TEST_F(OlderFeatures, AModelToMeshFeatureOfVersion0Or1GetsItsThresholdAndElementSizeAndComputes) {
    struct Case {
        const char* file;
        unsigned version;
        int resolution;
        bool advanced;
        double threshold;
    };
    for (const Case& c : {Case{"Tests/Fixtures/legacy-mesh-v0.vfd", 0, 48, true, 0.02},
                          Case{"Tests/Fixtures/legacy-mesh-v1.vfd", 1, 32, false, 0.05}}) {
        SCOPED_TRACE(c.file);
        Zo::Status status;
        const std::unique_ptr<Zo::Asset> opened = Zo::DesignFile::open(c.file, status);
        ASSERT_TRUE(opened) << Zo::toUtf8(status.toString());
        Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter(*opened).rootComponent();
        DcVolFieldCreateLattice* lattice = nullptr;
        DcVolFieldModelToMesh* mesh = nullptr;
        for (const auto& feature : root->fragment()->creationOrderFeatures().getAll()) {
            lattice = lattice ? lattice : dynamic_cast<DcVolFieldCreateLattice*>(feature.get());
            mesh = mesh ? mesh : dynamic_cast<DcVolFieldModelToMesh*>(feature.get());
        }
        ASSERT_TRUE(lattice && mesh);
        EXPECT_EQ(mesh->version(), DcVolFieldModelToMesh::kType.version);

        ASSERT_TRUE(mesh->getSmallMeshThreshold());
        EXPECT_EQ(mesh->getSmallMeshThreshold()->value(), c.threshold);
        EXPECT_EQ(mesh->getSmallMeshThreshold()->name(), L"Small Mesh Threshold");
        ASSERT_TRUE(mesh->getElementSize());
        EXPECT_EQ(mesh->getElementSize()->name(), L"Element Size");
        Zo::Status resolved;
        const Zo::StrongRef<VolFieldModel> model = mesh->getVolFieldModel(resolved);
        ASSERT_TRUE(model);
        const orusdk::OruBBox<double> box = model->getOruVolume()->get_bounds();
        EXPECT_DOUBLE_EQ(mesh->getElementSize()->value(), elementSizeOf(box, c.advanced, c.resolution));

        // The other classes: what the older version did not store keeps its default.
        std::unique_ptr<VolFieldCreateLatticeWorker> described(VolFieldCreateLatticeWorker::make());
        lattice->featureToWorker(described.get());
        EXPECT_EQ(described->getBaseModelDesc().getScalingMode(),
                  c.version == 0 ? BaseModelDesc::CellDimensions : BaseModelDesc::RelativeToLargestScale);
        EXPECT_EQ(model->getRenderingOptions().volumeRes, c.version == 0 ? 64 : 96);
        EXPECT_EQ(model->getRenderingOptions().cellRes, c.version == 0 ? 64 : 80);

        // It computes again at its size, into the body that it made.
        Zo::Status made;
        const Zo::ObjectPath body = mesh->getCreatedMeshBodyPath(made);
        ASSERT_FALSE(body.empty()) << Zo::toUtf8(made.toString());
        const std::size_t bodies = root->meshBodies()->children().size();
        {
            Zo::Transaction transaction(opened->history());
            lattice->invalidate();
            transaction.commit();
        }
        EXPECT_EQ(lattice->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(lattice->statusMessage());
        EXPECT_EQ(mesh->computeStatus(), Za::DcServer::eDcComputeOk) << Zo::toUtf8(mesh->statusMessage());
        EXPECT_EQ(root->meshBodies()->children().size(), bodies) << "its body is replaced, not another made";
    }
}

} // namespace
