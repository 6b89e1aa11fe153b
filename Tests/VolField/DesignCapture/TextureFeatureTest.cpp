// The texture feature through the real timeline: a texture on a body alone and on a lattice model, made in a request,
// its depth edited, rolled, undone and redone, saved and opened, its clearances matched to their nodes; each time
// judged by the field that the model's volume evaluates near the textured face and away from it.
#include "Platform/Host/CommonData/CommonBaseGroupEntity.h"
#include "Platform/Host/DataModel/Managed/ManagedGroupEntity.h"
#include "Platform/Host/DataModel/UndoHistory.h"
#include "Platform/Host/MeshBody/MeshBody.h"
#include "Platform/Host/Timeline/DcDesignFragment.h"
#include "Platform/Host/Timeline/ParameterSection.h"
#include "Platform/Modeller/BODY.h"
#include "Tests/VolField/DesignCapture/LatticeFeatureFixture.h"
#include "VolField/DesignCapture/DcVolFieldTexture.h"
#include "VolField/Mesh/VolFieldModelToMeshConverter.h"
#include "VolField/Requests/VolFieldWorkerRequest.h"
#include "VolField/Workers/VolFieldModelToMeshWorker.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace Test {
namespace {

using namespace ZaVF;
using DesignCapture::DcVolFieldTexture;
using Za::DcServer::eDcComputeOk;

/// The block runs from 0 to 10; its top face, at z = 10, rings the peg of radius 3 about (5, 5).
constexpr double top = 10;
/// The depth to which the body's distance is kept exact: below it the field is the band's limit, carved or not.
constexpr double band = 1.2;

// One probe of the field: where it is taken and how far that lies under the top face. The depth is
// kept as a number of its own so that the tests sort samples by it without working it back from
// the rounded z.
struct Sample {
    oru::Vec3f point;
    /// How far below the top face.
    double depth;

    /// Whether the texture carved the body here: the field is above the body's distance.
    bool carved(float field) const { return depth < band - 0.05 && field > -depth + 0.02; }
};

/// Points under the top face, clear of the peg and of the block's sides, from just below the face down to the middle
/// of the block.
std::vector<Sample> underTheTop() {
    // The grid takes 15 by 15 columns at x and y from 1.5 to 8.5, and the skip below leaves 80 of
    // them, each with 60 depths: 4800 samples. The order is the same on every call, and the
    // helpers below rely on that, since they pair field values with samples by index alone.
    std::vector<Sample> samples;
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j) {
            const double x = 1.5 + 0.5 * i, y = 1.5 + 0.5 * j;
            // A radius of 3.5 leaves half a millimetre between the peg and the nearest column. The
            // columns just outside it, from 3.5 to 3.9, are the ones that the clearance test
            // needs.
            if (std::hypot(x - 5, y - 5) < 3.5)
                continue;
            // Depth goes from 0.05 to 3.0, well past the band of 1.2, so that tests can also look
            // where no texture may reach. The sample at depth 0 is left out, as the field is zero
            // on the face itself.
            for (int k = 1; k <= 60; ++k)
                samples.push_back({{float(x), float(y), float(top - 0.05 * k)}, 0.05 * k});
        }
    return samples;
}

// Makes textures on the fixture's body and judges them by sampling. A test makes or edits the
// feature inside a request, samples the model's field once the request has returned, and then
// compares counts of samples or whole vectors. The vectors are copies, which matters because an
// edit builds the same model object again: a field wanted for comparison must be sampled before
// the edit.
class TextureFeature : public LatticeFeature {
protected:
    // Looked up afresh through the fixture's own design on each call. A design opened from a file
    // has another timeline, which the save test reaches through viewOf instead.
    Za::DesignCapture::DcDesignFragment& timeline() { return *view().bracket->fragment(); }

    /// The side of the peg, from z = 10 to 20.
    static Zo::ObjectPath pegSide(const View& parts) { return faceOfArea(parts, 60 * std::numbers::pi); }
    /// Perlin noise of the depth on the top face, in cells of 2 mm.
    TextureDesc textureOnTop(double depth) {
        // The faces are a list, apart from the reference to the body that comes first. Paths are
        // taken from the view at the time of the call, so make the description anew after a step
        // that changes the design.
        return TextureDesc(GeomRefDesc(view().bodyPath(), "", ""), {GeomRefDesc(topFace(view()), "", "")},
                           TextureDesc::TexturePattern(0), depth, {2, 2, 2}, {}, {});
    }
    /// A clearance of the texture within `thickness` of the geometry.
    static DensityOffsetDesc clearance(const GeomRefDesc& geometry, double thickness = 1) {
        return DensityOffsetDesc(thickness, 0.5, DensityOffsetDesc::Cosine, 1.0, DensityOffsetDesc::TextureClearance,
                                 false, true, {geometry});
    }
    // Goes the way a dialog does: a worker is filled with the descriptions and makes the feature.
    // The worker lives only inside the request, while the feature is held outside it. The result
    // is null if no feature was made or it is of another type, so callers check it before use.
    Zo::StrongRef<DcVolFieldTexture> createTexture(const TextureDesc& desc,
                                                   const std::vector<DensityOffsetDesc>& clearances = {}) {
        Zo::StrongRef<Za::DesignCapture::DcFeature> feature;
        request([&] {
            const std::unique_ptr<VolFieldTextureWorker> worker(VolFieldTextureWorker::make());
            worker->getTextureDesc() = desc;
            worker->getDensityOffsetDescs() = clearances;
            feature = worker->makeDcFeature();
        });
        return dynamic_cast<DcVolFieldTexture*>(feature.get());
    }
    // Relies on the depth being the first parameter that the feature lists; a feature without
    // parameters makes at(0) throw. The local vector's hold ends on return, so use the reference
    // only while the design still has the parameter.
    static Za::DesignCapture::DcDoubleParameter& depth(const DcVolFieldTexture& feature) {
        std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> parameters;
        feature.getAllParameters(parameters);
        return *parameters.at(0);
    }

    /// The volume's field at the samples, negative inside.
    static std::vector<float> fieldUnderTheTop(const VolFieldModel& model) {
        std::vector<oru::Vec3f> points;
        for (const Sample& sample : underTheTop())
            points.push_back(sample.point);
        // Values start as NaN so that a field that was not evaluated cannot pass for a real one.
        // NaN counts as neither carved nor different and never equals itself, so a comparison of
        // whole vectors fails on it, while for the counts it is the check of the outcome that
        // reports the trouble.
        std::vector<float> values(points.size(), NAN);
        const auto [outcome, field] = model.getOruVolume()->get_field();
        EXPECT_TRUE(outcome.ok()) << outcome.reason();
        if (field)
            field->evaluate(points, values);
        return values;
    }
    /// The samples between the two depths below the top face that the texture carved.
    static std::size_t carvedBetween(const std::vector<float>& field, double from, double to) {
        const std::vector<Sample> samples = underTheTop();
        std::size_t carved = 0;
        // The range includes `from` and leaves out `to`, so neighbouring ranges share no sample. A
        // sample at depth 0.3 has the field -0.3 when untouched and counts as carved above -0.28.
        // Depths from 1.15 on never count, whatever `to` says, because the field there no longer
        // follows the distance.
        for (std::size_t at = 0; at < samples.size(); ++at)
            carved += samples[at].depth >= from && samples[at].depth < to && samples[at].carved(field[at]);
        return carved;
    }
    /// The samples deeper than `depth` at which the two fields differ.
    static std::size_t differentBelow(const std::vector<float>& a, const std::vector<float>& b, double depth) {
        const std::vector<Sample> samples = underTheTop();
        std::size_t different = 0;
        // Unlike the carved count, this compares two fields directly, so it also works below the
        // band and inside a lattice, where the body's distance is no measure. The tolerance of
        // 1e-6 lets rounding pass.
        for (std::size_t at = 0; at < samples.size(); ++at)
            different += samples[at].depth > depth && std::abs(a[at] - b[at]) > 1e-6f;
        return different;
    }
};

TEST_F(TextureFeature, OnABodyAloneMakesATextureModelThatCarvesOnlyWithinItsDepth) {
    const auto feature = createTexture(textureOnTop(0.5));
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(feature->name(), L"Volumetric Texture");
    // The body had no model yet, so the texture makes one and holds it. On a body that already has
    // a lattice both answers turn round, as the lattice test below shows.
    EXPECT_TRUE(feature->createsVolFieldModel());
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    EXPECT_EQ(feature->getOwnedVolFieldModel(), model);
    Zo::Status status;
    EXPECT_EQ(feature->getVolFieldModelPath(status).leaf(), model.get()) << "the reference names the model";
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Texture);
    EXPECT_EQ(model->persistedState(), model->getORUContextPersistedState()) << "the state is stored";

    const std::vector<float> field = fieldUnderTheTop(*model);
    // Nine depths, 0.05 to 0.45, over 80 columns give 720 samples, of which more than 200 must be
    // carved. Noise leaves part of the face alone, so the check asks for a share and not for all.
    EXPECT_GT(carvedBetween(field, 0, 0.5), 200u) << "the noise carves a good share of the face's band";
    EXPECT_EQ(carvedBetween(field, 0.6, band), 0u) << "nothing below the depth and its falloff";
}

TEST_F(TextureFeature, AnEditedDepthRecomputesTheTextureAndChangesTheFieldOnlyNearTheFace) {
    const auto feature = createTexture(textureOnTop(0.5));
    ASSERT_TRUE(feature);
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    const std::vector<float> before = fieldUnderTheTop(*model);

    // The change is made inside a request, and by the time the request returns the timeline has
    // computed again. Status and field are therefore read after it, not within it.
    request([&] { depth(*feature).update(1.0); });
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(modelOf(view().body), model) << "the same model is built again";
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Texture) << "one texture, not two";
    const std::vector<float> after = fieldUnderTheTop(*model);
    // The depths 0.6 to 0.95 are 640 samples. None is carved at a depth of 0.5 and over 100 are at
    // 1.0, so the pair of checks shows that the new depth, and not some earlier state, is what
    // carves there.
    EXPECT_EQ(carvedBetween(before, 0.6, 1.0), 0u);
    EXPECT_GT(carvedBetween(after, 0.6, 1.0), 100u) << "the deeper band is carved now";
    EXPECT_EQ(differentBelow(before, after, 1.15), 0u) << "below both depths nothing changed";
    EXPECT_GT(differentBelow(before, after, 0.65), 100u);
}

/// The corners of the triangles above or below a height, in an order of their positions.
std::vector<std::array<float, 3>> cornersOf(const ZaMesh::MREP::DataModel::MeshFacetDataContainer& facets, bool above,
                                            float height) {
    // Positions are three floats to a vertex, so vertex `index` starts at 3 * index. A vertex
    // shared by several triangles is taken once for each of them, so the lists also differ when
    // only the number of triangles around a point changes.
    std::vector<std::array<float, 3>> corners;
    for (const std::uint32_t index : facets.triangles) {
        const std::array<float, 3> corner{facets.positions[3 * index], facets.positions[3 * index + 1],
                                          facets.positions[3 * index + 2]};
        // A corner exactly at the height counts as below, so each corner falls in one of the two
        // lists and in no other.
        if ((corner[2] > height) == above)
            corners.push_back(corner);
    }
    // Two computes may number vertices and triangles differently. Sorting takes that order away,
    // so that equal lists mean the same corners at exactly the same floats.
    std::ranges::sort(corners);
    return corners;
}

// The model's own surface, which the exact cut by the body would triangulate afresh on each compute.
TEST_F(TextureFeature, AnEditedDepthRemeshesTheBodyAndChangesTheMeshOnlyNearTheTexturedFace) {
    const auto feature = createTexture(textureOnTop(0.5));
    ASSERT_TRUE(feature);
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    std::unique_ptr<VolFieldModelToMeshWorker> worker(VolFieldModelToMeshWorker::make());
    // The element size is worked out once, from the model as it is before the edit, and handed
    // over as a plain number. A size that followed the edited model could move corners far from
    // the face too.
    worker->set(model->getModelObjectPath(),
                VolFieldModelToMeshConverter::elementSizeForSideResolution(*model, 48,
                                                                           VolFieldModelToMeshConverter::GeometricMean),
                false, false, false, false, 0.02, {});
    Za::DesignCapture::DcFeature* toMesh = nullptr;
    request([&] {
        // The request takes the worker over, hence the release. The created feature must be read
        // before destroy; the pointer stays good afterwards because the feature belongs to the
        // timeline and not to the request.
        auto* run = VolFieldWorkerRequest::make(&asset(), true, worker.release());
        Zo::Status status;
        Zo::RequestProcessor::processChangeRequest(run, false, status);
        toMesh = run->getCreatedFeature();
        run->destroy();
    });
    ASSERT_TRUE(toMesh);
    ASSERT_EQ(toMesh->computeStatus(), eDcComputeOk) << Zo::toUtf8(toMesh->statusMessage());
    ZaMesh::MREP::MeshBody* body = nullptr;
    // The fixture has a mesh body of its own beside the block, so the new one is found as the mesh
    // body that is not that one.
    for (const auto& child : view().bracket->meshBodies()->children())
        if (auto* made = dynamic_cast<ZaMesh::MREP::MeshBody*>(child.get()); made && made != view().meshBody)
            body = made;
    ASSERT_TRUE(body);
    // This has to be a copy: the edit computes the mesh into the same body, and a reference would
    // show the new facets on both sides of the comparison.
    const auto before = body->facets();

    request([&] { depth(*feature).update(1.0); });
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(toMesh->computeStatus(), eDcComputeOk) << Zo::toUtf8(toMesh->statusMessage());
    const auto after = body->facets();
    // The height is 8.5, which is 1.5 under the face: deeper than the larger depth of 1.0 and than
    // the band of 1.2, so nothing at or under it may depend on the texture.
    const float below = float(top - 1.5);
    EXPECT_EQ(cornersOf(after, false, below), cornersOf(before, false, below)) << "away from the face, the same mesh";
    EXPECT_NE(cornersOf(after, true, below), cornersOf(before, true, below)) << "near it, carved deeper";
    // Two empty lists would be equal as well; this makes sure that the comparison above had
    // corners to compare.
    EXPECT_FALSE(cornersOf(before, false, below).empty());
}

TEST_F(TextureFeature, OnALatticeAddsItsTextureToTheModelAndRollsTheLatticeBackAndForward) {
    const auto lattice = createLattice(gyroid(view().bodyPath(), 0.4));
    ASSERT_TRUE(lattice);
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    // Sampled before the texture exists, as it is the measure both for what the texture leaves
    // alone and for what rolling back must restore.
    const std::vector<float> latticeOnly = fieldUnderTheTop(*model);

    const auto feature = createTexture(textureOnTop(0.5));
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_FALSE(feature->createsVolFieldModel());
    EXPECT_FALSE(feature->getOwnedVolFieldModel()) << "the lattice's feature holds the model";
    EXPECT_EQ(modelOf(view().body), model);
    EXPECT_EQ(model->getModelType(), VolFieldModelType::LatticeAndTexture);
    const std::vector<float> textured = fieldUnderTheTop(*model);
    EXPECT_EQ(differentBelow(latticeOnly, textured, 0.65), 0u) << "the lattice below the depth is as it was";
    EXPECT_GT(differentBelow(latticeOnly, textured, 0), 0u);

    // The end counts features: 1 stands after the lattice and before the texture, 2 after both.
    // The lattice still computes at 1, so the model loses its texture but stays on the body.
    request([&] { timeline().moveTimelineEnd(1); });
    EXPECT_EQ(modelOf(view().body), model) << "the model stays in the design";
    EXPECT_EQ(model->getModelType(), VolFieldModelType::Lattice);
    EXPECT_EQ(fieldUnderTheTop(*model), latticeOnly);
    request([&] { timeline().moveTimelineEnd(2); });
    EXPECT_EQ(model->getModelType(), VolFieldModelType::LatticeAndTexture);
    EXPECT_EQ(fieldUnderTheTop(*model), textured);

    // An edit of the lattice computes the texture after it again, on the new lattice.
    request([&] { density(*lattice).update(0.6); });
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(model->getModelType(), VolFieldModelType::LatticeAndTexture);
}

TEST_F(TextureFeature, RollingBackAndForwardKeepsTheSameModel) {
    const auto feature = createTexture(textureOnTop(0.5));
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    const std::vector<float> field = fieldUnderTheTop(*model);
    // At 0 the feature that made the model is itself rolled back, so the body has none. The strong
    // reference taken above keeps the object at hand to be examined and compared.
    request([&] { timeline().moveTimelineEnd(0); });
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_FALSE(model->getParentModelsRoot()) << "held by the feature, out of the design";
    request([&] { timeline().moveTimelineEnd(1); });
    EXPECT_EQ(modelOf(view().body), model);
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk);
    EXPECT_EQ(fieldUnderTheTop(*model), field);
}

TEST_F(TextureFeature, UndoAndRedoRestoreTheFeatureAndItsTexture) {
    const auto feature = createTexture(textureOnTop(0.5));
    const Zo::StrongRef<VolFieldModel> model = modelOf(view().body);
    ASSERT_TRUE(model);
    const std::vector<float> shallow = fieldUnderTheTop(*model);
    request([&] { depth(*feature).update(1.0); });
    const std::vector<float> deep = fieldUnderTheTop(*model);
    // If both depths gave the same field, the comparisons after undo and redo would pass without
    // proving anything, so the test stops here.
    ASSERT_NE(deep, shallow);

    // Creation and edit are two steps in the history. The first undo brings the depth back from
    // 1.0 to 0.5, the second takes away the feature, and the two redos return them in the opposite
    // order.
    ASSERT_TRUE(asset().history().undo());
    EXPECT_EQ(depth(*feature).value(), 0.5);
    EXPECT_EQ(fieldUnderTheTop(*model), shallow);
    ASSERT_TRUE(asset().history().undo());
    EXPECT_FALSE(modelOf(view().body));
    EXPECT_TRUE(timeline().creationOrderFeatures().getAll().empty());

    ASSERT_TRUE(asset().history().redo());
    EXPECT_EQ(modelOf(view().body), model);
    ASSERT_TRUE(asset().history().redo());
    EXPECT_EQ(fieldUnderTheTop(*model), deep);
    request([&] { depth(*feature).update(0.5); });
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk);
    EXPECT_EQ(fieldUnderTheTop(*model), shallow) << "the timeline goes on from what redo restored";
}

TEST_F(TextureFeature, SavedAndOpenedItKeepsItsTextureAndRecomputesOnAnEdit) {
    // The clearance is there so that the file also has to carry a description node other than the
    // texture's own.
    const auto made = createTexture(textureOnTop(0.5), {clearance(GeomRefDesc(pegSide(view()), "", ""))});
    ASSERT_TRUE(made);
    ASSERT_EQ(made->computeStatus(), eDcComputeOk) << Zo::toUtf8(made->statusMessage());
    const std::vector<float> saved = fieldUnderTheTop(*modelOf(view().body));
    TextureDesc savedDesc;
    made->textureDesc()->getData(savedDesc);

    // Opening gives a second design with its own objects. From here on body, timeline and feature
    // come from openedView, and pointers into the first design would not match them.
    const auto opened = reopen();
    const View openedView = viewOf(*opened);
    const Zo::StrongRef<VolFieldModel> model = modelOf(openedView.body);
    ASSERT_TRUE(model);
    const auto& features = openedView.bracket->fragment()->creationOrderFeatures().getAll();
    ASSERT_EQ(features.size(), 1u);
    auto* feature = dynamic_cast<DcVolFieldTexture*>(features[0].get());
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->getOwnedVolFieldModel(), model);
    ASSERT_EQ(feature->densityOffsetDescs().size(), 1u);
    TextureDesc openedDesc;
    feature->textureDesc()->getData(openedDesc);
    EXPECT_EQ(openedDesc.getPattern(), savedDesc.getPattern());
    EXPECT_EQ(openedDesc.getFaces().size(), 1u);
    EXPECT_EQ(openedDesc.getScale()[1].value(), 2.0);
    EXPECT_EQ(fieldUnderTheTop(*model), saved);

    // The edit belongs to the opened design, so the request must be given that design and not the
    // fixture's own.
    request([&] { depth(*feature).update(1.0); }, opened.get());
    EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
    EXPECT_EQ(modelOf(openedView.body), model);
    EXPECT_NE(fieldUnderTheTop(*model), saved);
}

TEST_F(TextureFeature, AClearanceClearsTheTextureNearItsGeometry) {
    // The top face is cleared within 1 mm of the peg's side, a ring from radius 3 to 4.
    const auto plain = createTexture(textureOnTop(0.5));
    const std::vector<float> uncleared = fieldUnderTheTop(*modelOf(view().body));
    // The first texture has to go before the second is made; otherwise the second would be added
    // to the model that already carries the first, and the uncleared noise would remain.
    request([&] { timeline().deleteFeature(*plain); });
    const auto cleared = createTexture(textureOnTop(0.5), {clearance(GeomRefDesc(pegSide(view()), "", ""))});
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->computeStatus(), eDcComputeOk) << Zo::toUtf8(cleared->statusMessage());
    const std::vector<float> field = fieldUnderTheTop(*modelOf(view().body));

    const std::vector<Sample> samples = underTheTop();
    std::size_t carvedNear = 0, carvedNearUncleared = 0, changedFar = 0;
    for (std::size_t at = 0; at < samples.size(); ++at) {
        const double radius = std::hypot(samples[at].point[0] - 5, samples[at].point[1] - 5);
        // The clearance ends at radius 4. Columns from 3.5 to 3.9 lie fully inside it, and those
        // past 4.6, three near each corner of the grid, lie beyond its blend. What is between is
        // not counted, as the field there is neither cleared nor untouched.
        if (radius < 3.9) {
            carvedNear += samples[at].carved(field[at]);
            carvedNearUncleared += samples[at].carved(uncleared[at]);
        } else if (radius > 4.6)
            changedFar += std::abs(field[at] - uncleared[at]) > 1e-6f;
    }
    // Shows that the noise does carve in this ring when there is no clearance, without which the
    // zero below would say nothing.
    EXPECT_GT(carvedNearUncleared, 20u);
    EXPECT_EQ(carvedNear, 0u) << "nothing is carved within the clearance";
    EXPECT_EQ(changedFar, 0u) << "beyond it and its blend the texture is as it was";
}

TEST_F(TextureFeature, EditsMatchEachClearanceToTheNodeOfItsGeometryOnce) {
    const GeomRefDesc body(view().bodyPath(), "", "");
    const GeomRefDesc face(topFace(view()), "", "");
    const auto feature = createTexture(textureOnTop(0.5), {clearance(body), clearance(face)});
    ASSERT_TRUE(feature);
    ASSERT_EQ(feature->densityOffsetDescs().size(), 2u);
    // The nodes are held here by the test, so that they can still be compared and questioned after
    // the feature has let them go.
    const auto bodyNode = feature->densityOffsetDescs()[0];
    const auto faceNode = feature->densityOffsetDescs()[1];

    // As a dialog edits the feature: the worker that the feature fills, changed, written back as the request does.
    auto edit =
        [&](const std::function<std::vector<DensityOffsetDesc>(const std::vector<DensityOffsetDesc>&)>& change) {
            request([&] {
                const std::unique_ptr<VolFieldTextureWorker> worker(VolFieldTextureWorker::make());
                // The worker must be filled from the feature first: workerToFeature writes back
                // the worker's data, and the change is meant to touch the clearances alone.
                feature->featureToWorker(worker.get());
                worker->getDensityOffsetDescs() = change(worker->getDensityOffsetDescs());
                feature->workerToFeature(worker.get());
            });
            EXPECT_EQ(feature->computeStatus(), eDcComputeOk) << Zo::toUtf8(feature->statusMessage());
        };
    auto thickness = [](DensityOffsetDesc clearance, double value) {
        clearance.setBaseOffset(value);
        return clearance;
    };
    edit([&](const std::vector<DensityOffsetDesc>& was) {
        // The feature has {body, face} and gets {face, body, face}. The first takes the face's
        // node and the second the body's, though their places are swapped; the third finds the
        // face's node already taken and gets a new one.
        return std::vector{thickness(was[1], 0.5), thickness(was[0], 2), thickness(was[1], 0.25)};
    });
    const auto& nodes = feature->densityOffsetDescs();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], faceNode) << "the same geometry keeps its node";
    EXPECT_EQ(nodes[1], bodyNode);
    EXPECT_NE(nodes[2], faceNode) << "a node is matched at most once";
    DensityOffsetDesc stored;
    nodes[0]->getData(stored);
    EXPECT_EQ(stored.getBaseOffset().value(), 0.5);
    nodes[2]->getData(stored);
    EXPECT_EQ(stored.getBaseOffset().value(), 0.25);

    edit([&](const std::vector<DensityOffsetDesc>& was) { return std::vector{was[1]}; });
    ASSERT_EQ(feature->densityOffsetDescs().size(), 1u);
    EXPECT_EQ(feature->densityOffsetDescs()[0], bodyNode);
    EXPECT_FALSE(faceNode->designFragment()) << "the nodes left over are removed";
    // This is the top face again. Its earlier node left the design in the edit before, and the one
    // node remaining stands for the body, so there is nothing to match.
    const GeomRefDesc elsewhere(topFace(view()), "", "");
    edit([&](const std::vector<DensityOffsetDesc>&) { return std::vector{clearance(elsewhere)}; });
    EXPECT_NE(feature->densityOffsetDescs().at(0), bodyNode) << "other geometry, a new node";
}
TEST_F(TextureFeature, OffersTheDepthAndSizesThenTheClearances) {
    const auto feature = createTexture(textureOnTop(0.5), {clearance(GeomRefDesc(view().bodyPath(), "", ""))});
    ASSERT_TRUE(feature);
    std::vector<std::shared_ptr<Za::DesignCapture::ParameterSection>> sections;
    feature->getConfigurableParameters(sections);
    // Labels of both sections run on in one list: the first four belong to the texture, the last
    // three to its one clearance. Order is part of the check.
    std::vector<std::wstring> titles, labels;
    for (const auto& section : sections) {
        titles.push_back(section->title());
        for (const auto& parameter : section->parameters())
            labels.push_back(parameter->label());
    }
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Texture Setup", L"Clearances"}));
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"Depth", L"SizeX", L"SizeY", L"SizeZ", L"Thickness",
                                                 L"Blend Distance", L"Solidity"}));
}

TEST_F(TextureFeature, TheDescriptionNodeGivesBackWhatItWasMadeFromAndTakesAllItsParametersWhenRemoved) {
    const auto feature = createTexture(textureOnTop(0.5));
    ASSERT_TRUE(feature);
    // The values differ from the defaults used elsewhere and mostly from one another, so that a
    // field stored in the wrong place or left out shows when it is read back.
    TextureDesc desc = textureOnTop(0.75);
    desc.setPattern(TextureDesc::Leather);
    desc.setScale({1, 2, 3});
    desc.setRotation({0.1, 0.2, 0.3});
    desc.setTranslation({-1, 0, 4});
    desc.setCellDesc({.amplitudeScalar = 2.5,
                      .fractalDepth = 3,
                      .countXYZ = {4, 5, 6},
                      .seed = 7,
                      .fNumber = 2,
                      .isManhattan = true,
                      .persistence = 0.6});
    desc.getFaces().push_back(GeomRefDesc(pegSide(view()), "", ""));
    const auto& nodes = dynamic_cast<Zo::Managed::ManagedGroupEntity&>(*timeline().nodes()).children();
    // Counted after the feature exists, so its own nodes are in the base. `nodes` is a reference
    // to the live list, and its size follows each request below.
    const std::size_t before = nodes.size();

    Zo::StrongRef<DesignCapture::DcVolFieldTextureDesc> node;
    request([&] { node = DesignCapture::DcVolFieldTextureDesc::make(feature, {}, desc); });
    ASSERT_TRUE(node);
    TextureDesc read;
    node->getData(read);
    EXPECT_EQ(read.getPattern(), TextureDesc::Leather);
    EXPECT_EQ(read.getDepth().value(), 0.75);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(read.getScale()[axis].value(), desc.getScale()[axis].value());
        EXPECT_EQ(read.getRotation()[axis].value(), desc.getRotation()[axis].value());
        EXPECT_EQ(read.getTranslation()[axis].value(), desc.getTranslation()[axis].value());
        EXPECT_EQ(read.getCellDesc().countXYZ[axis].value(), int(axis) + 4);
    }
    const TextureDesc::CellDesc& cell = read.getCellDesc();
    EXPECT_EQ(cell.amplitudeScalar.value(), 2.5);
    EXPECT_EQ(cell.fractalDepth.value(), 3);
    EXPECT_EQ(cell.seed.value(), 7);
    EXPECT_EQ(cell.fNumber.value(), 2);
    EXPECT_TRUE(cell.isManhattan);
    EXPECT_EQ(cell.persistence.value(), 0.6);
    EXPECT_EQ(read.getFaces(), desc.getFaces()) << "the faces in their order";
    EXPECT_EQ(read.getBoundaryBodyDesc(), desc.getBoundaryBodyDesc());
    // The node, its 13 parameters, and the references of the body and of two faces, a node and its target's each.
    EXPECT_EQ(nodes.size(), before + 20);

    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> parameters;
    node->getAllParameters(parameters);
    request([&] {
        desc.setDepth(0.25);
        // Removing a face takes two nodes, its reference and that reference's target, which brings
        // the 20 added nodes down to 18. The parameters must stay the same objects, since whatever
        // refers to them would otherwise lose them.
        desc.getFaces().pop_back();
        node->updateData(feature, {}, desc);
    });
    std::vector<Zo::StrongRef<Za::DesignCapture::DcDoubleParameter>> updated;
    node->getAllParameters(updated);
    EXPECT_EQ(updated, parameters) << "the parameters keep their nodes";
    EXPECT_EQ(updated[0]->value(), 0.25);
    EXPECT_EQ(nodes.size(), before + 18) << "one face less";

    // The call also clears the reference passed to it. The two parameter vectors still hold their
    // objects, so the count below tests that these have left the design's list, not that they are
    // destroyed.
    request([&] { DesignCapture::DcVolFieldTextureDesc::removeTextureDesc(node); });
    EXPECT_FALSE(node);
    EXPECT_EQ(nodes.size(), before) << "every parameter and reference went with the node";
}

} // namespace
} // namespace Test
