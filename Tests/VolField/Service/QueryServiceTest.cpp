// A module that knows only the service's interface asks it about the models of bodies.
#include "Platform/Host/Base/AddInMgr.h"
#include "Platform/Host/Base/ServiceMgr.h"
#include "Platform/Kernel/Volumes/OruVolume.h"
#include "Tests/Support/MeshCheck.h"
#include "Tests/VolField/Selection/ModelKinds.h"
#include "VolField/Service/IQuorlanVolumetricFieldService.h"

#include <gtest/gtest.h>

namespace {

using Service = VolumetricFieldQuorlanService::IQuorlanVolumetricFieldService;
using Test::VolFieldModelType;

class QueryService : public Test::Assembly {
protected:
    // The service is there only once the add-in has been loaded, so this happens once, before the
    // first test of the suite.
    static void SetUpTestSuite() {
        const Zo::Status status = Zo::AddInMgr::get()->load("VolField", VOLFIELD_LIBRARY);
        ASSERT_TRUE(status.isOk());
    }

    // Goes the way a foreign module would: the service manager gives an object by its identifier,
    // and the query turns it into the interface.
    static Service& service() {
        auto* found = Zo::query<Service>(
            Zo::Services::ServiceMgr::get()->service(VolumetricFieldQuorlanService::serviceIdentifier));
        EXPECT_TRUE(found);
        return *found;
    }

    Zo::StrongRef<ZaVF::VolFieldModel> lattice() {
        return ::Test::giveModel(asset(), view().bodyPath(), VolFieldModelType::Lattice);
    }
};

TEST_F(QueryService, IsFoundByItsIdentifierAndKnowsItself) {
    Service& found = service();
    EXPECT_EQ(found.identifier(), "IVolFieldService");
    EXPECT_EQ(found.type(), "VolFieldService");
    EXPECT_EQ(found.getVersion(), 1);
    // The interface is recognised by its id, and the register knows it by its full name, so a
    // caller needs no class of the add-in.
    EXPECT_TRUE(found.isSameOrDerivedFrom(Service::interfaceId()));
    EXPECT_TRUE(Zo::InterfaceRegister::find("VolumetricFieldQuorlanService::IQuorlanVolumetricFieldService"));
}

TEST_F(QueryService, GivesClosedMeshesOfTheModel) {
    lattice();
    const Zo::ObjectPath body = view().bodyPath();
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    ASSERT_TRUE(service().getMesh(body, vertices, indices, 32));
    // The mesh has to be closed although the lattice is cut off at the faces of the body.
    const Testing::MeshReport cut = Testing::checkMesh({vertices, indices});
    EXPECT_TRUE(Testing::isWatertight(cut)) << cut;

    std::vector<float> normals;
    // The vectors still hold the first mesh and are replaced, not added to; the sizes below would
    // not fit otherwise. One triangle has 3 indices, 9 vertex floats and 9 normal floats.
    ASSERT_TRUE(service().getRenderingMesh(body, vertices, indices, normals, 32));
    // Three vertices of its own for each triangle, each with a normal; welded, the same closed surface.
    EXPECT_EQ(vertices.size(), 3 * indices.size());
    EXPECT_EQ(normals.size(), vertices.size());
    const Testing::MeshReport flat = Testing::checkMesh({vertices, indices});
    EXPECT_TRUE(Testing::isWatertight(flat)) << flat;
    // The same side resolution gives the same number of triangles; the two calls differ in how the
    // vertices are shared.
    EXPECT_EQ(flat.triangles, cut.triangles);

    ASSERT_TRUE(service().getMeshFast(body, vertices, indices));
    const Testing::MeshReport fast = Testing::checkMesh({vertices, indices});
    EXPECT_TRUE(Testing::isWatertight(fast)) << fast;
    // At a side resolution of 64 the lattice's 10 mm cells show, not a grid of one cell.
    EXPECT_GT(fast.genus(), 0) << fast;
}

TEST_F(QueryService, AnswersWithTheModelsStateAndAHashOfItsVolume) {
    const auto model = lattice();
    const Zo::ObjectPath body = view().bodyPath();
    EXPECT_TRUE(service().hasVolumetricField(body));
    EXPECT_TRUE(service().hasVolumetricFieldVisible(body));
    // The model is hidden after the service has already answered once, so the second answer has to
    // come from the model's present state.
    model->visible(false);
    EXPECT_FALSE(service().hasVolumetricFieldVisible(body));
    EXPECT_EQ(service().getVolume(body), model->getOruVolume());

    std::string json;
    ASSERT_TRUE(service().getSerializedVolumetricField(body, json));
    // The text is the state that the model itself persists, passed on unchanged.
    EXPECT_EQ(json, model->getORUContextPersistedState());
    EXPECT_FALSE(json.empty());

    // FNV-1a over the eight bytes of the volume's uuid hash, least significant first.
    std::uint64_t expected = 0xcbf29ce484222325;
    // Only the uuid of the volume goes into the hash, not its contents. The loop takes the lowest
    // byte first, shifting by 0, 8 and so on up to 56, so the result does not depend on the byte
    // order of the machine.
    const std::uint64_t id = orusdk::OruUuid::hash(model->getOruVolume()->get_uuid());
    for (int byte = 0; byte < 8; ++byte)
        expected = (expected ^ ((id >> (8 * byte)) & 0xff)) * 0x100000001b3;
    EXPECT_EQ(service().getHash(body), expected);
    EXPECT_EQ(service().getHash(body), service().getHash(body));
}

TEST_F(QueryService, AFalseAnswerLeavesTheOutputsAsTheyWere) {
    lattice();
    // The outputs start with recognisable contents, so that clearing them would be noticed as well
    // as filling them.
    const std::vector<float> someVertices{1, 2, 3};
    const std::vector<std::uint32_t> someIndices{0, 0, 0};
    const std::vector<float> someNormals{0, 0, 1};
    struct Case {
        const char* what;
        Zo::ObjectPath body;
        std::uint32_t side;
    };
    // The bare body and the empty path fail for want of a model; the other two have one and fail
    // on the resolution. Four billion still fits into 32 bits, but its cube, 6.4 * 10^28, is
    // beyond 64 bits, so the size has to be refused before a grid is allocated.
    const Case cases[] = {
        {"a body without a model", view().meshBodyPath(), 32},
        {"a path to nothing", {}, 32},
        {"a side resolution of 0", view().bodyPath(), 0},
        {"a side too fine to mesh", view().bodyPath(), 4'000'000'000u},
    };
    // The solid body has its lattice throughout, so the last two cases cannot fail for a missing
    // model.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto vertices = someVertices;
        auto indices = someIndices;
        auto normals = someNormals;
        EXPECT_FALSE(service().getMesh(c.body, vertices, indices, c.side));
        EXPECT_FALSE(service().getRenderingMesh(c.body, vertices, indices, normals, c.side));
        EXPECT_EQ(vertices, someVertices);
        EXPECT_EQ(indices, someIndices);
        EXPECT_EQ(normals, someNormals);
    }
    auto vertices = someVertices;
    auto indices = someIndices;
    std::string json = "kept";
    // The calls without a side resolution are tried on the mesh body, which was given no model.
    const Zo::ObjectPath bare = view().meshBodyPath();
    EXPECT_FALSE(service().getMeshFast(bare, vertices, indices));
    EXPECT_FALSE(service().getSerializedVolumetricField(bare, json));
    EXPECT_EQ(vertices, someVertices);
    EXPECT_EQ(indices, someIndices);
    EXPECT_EQ(json, "kept");
    EXPECT_FALSE(service().hasVolumetricField(bare));
    EXPECT_FALSE(service().hasVolumetricFieldVisible(bare));
    // Without a model the volume is null and the hash is 0, so a caller can test either like a
    // flag.
    EXPECT_FALSE(service().getVolume(bare));
    EXPECT_FALSE(service().getHash(bare));
}

TEST_F(QueryService, AModelWithNothingToMeshAnswersFalse) {
    // A lattice of density 0 is empty throughout.
    const auto model = ZaVF::VolFieldModel::ensureVolFieldModelForBodyPath(view().bodyPath());
    // The model is built by hand, as giveModel offers no way to set the density before the lattice
    // is created.
    ZaVF::OruModelContext context = model->oruModelContext();
    ZaVF::BaseModelDesc empty = ZaVF::BaseModelDesc::defaultBaseModelDesc();
    empty.setBoundaryBodyDesc(ZaVF::GeomRefDesc(view().bodyPath(), "", ""));
    empty.setDensity(0.0);
    ASSERT_TRUE(ZaVF::GraphMutators::createBaseLattice(context, empty));
    // The graph is accepted although it describes nothing solid. A false answer below therefore
    // comes from the meshing and not from a failed setup.
    ASSERT_TRUE(model->onGraphChanged(false, false));

    std::vector<float> vertices{1, 2, 3};
    std::vector<std::uint32_t> indices{0, 0, 0};
    // Both calls get the same vectors, so the comparison after them covers the two.
    EXPECT_FALSE(service().getMeshFast(view().bodyPath(), vertices, indices));
    EXPECT_FALSE(service().getMesh(view().bodyPath(), vertices, indices, 32));
    EXPECT_EQ(vertices, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 0, 0}));
}

} // namespace
