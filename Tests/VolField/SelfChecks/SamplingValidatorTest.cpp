/*
 * Checks the sampling validation from its parameters to its verdict. The splitting of parameters,
 * the histogram and the file comparison are called directly with tables of cases, while the
 * fixture runs the whole validation through its registered definition on a small active design. A
 * first run under a name writes the reference file, and a later run samples again, compares with
 * it and keeps a result file beside it if they differ. The active document and the validator's
 * folder are set through static calls, so the fixture sets both before a run and resets them
 * afterwards.
 */
#include "VolField/SelfChecks/SamplingValidator.h"

#include "Platform/Host/Base/Text.h"
#include "Platform/Host/Body/Bodies.h"
#include "Platform/Host/Body/Body.h"
#include "Platform/Host/Component/BrevantComponent.h"
#include "Platform/Host/Component/ComponentAssetAdapter.h"
#include "Platform/Host/Component/ComponentInstance.h"
#include "Platform/Host/DataModel/Asset.h"
#include "Platform/Host/DataModel/AssetType.h"
#include "Platform/Host/DataModel/Document.h"
#include "Platform/Host/Design/DesignAssetType.h"
#include "Platform/Host/Session/ActiveAssetUtils.h"
#include "Platform/Modeller/JVNInterface.h"
#include "VolField/Description/BaseModelDesc.h"
#include "VolField/FieldGraph/GraphMutators.h"
#include "VolField/Model/VolFieldModel.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

namespace {

using testing::HasSubstr;
using ZaVF::SamplingValidator;

TEST(SamplingParameters, SplitKeysAndValuesAndReadNumbersAsTheStandardConversionDoes) {
    struct Case {
        const wchar_t* text;
        const wchar_t* key;
        const wchar_t* value;
        std::int32_t number;
    };
    // Spaces around the key and the value are dropped, the key becomes lower case, and the split
    // is at the first equals sign, so a=b=c gives the value b=c. Reading a number stops at the
    // first character that is no digit, which turns 12abc into 12. The answer -1 stands for no
    // number at all as well as for one too large for 32 bits.
    const Case cases[] = {
        {L" Resolution = 32 ", L"resolution", L"32", 32},
        {L"bins=10", L"bins", L"10", 10},
        {L"bins=12abc", L"bins", L"12abc", 12},
        {L"bins=abc", L"bins", L"abc", -1},
        {L"bins=99999999999", L"bins", L"99999999999", -1},
        {L"v0", L"v0", L"", -1},
        {L"bins=", L"bins", L"", -1},
        {L"a=b=c", L"a", L"b=c", -1},
    };
    for (const Case& c : cases) {
        std::wstring key, value;
        ZaVF::splitKeyValue(c.text, key, value);
        EXPECT_EQ(key, c.key) << Zo::toUtf8(c.text);
        EXPECT_EQ(value, c.value) << Zo::toUtf8(c.text);
        EXPECT_EQ(ZaVF::parseIntParameter(value), c.number) << Zo::toUtf8(c.text);
    }
}

// A file that cannot be opened gives an empty text, so a missing file shows up as a failed
// substring match in the caller.
std::string textOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// The active design: a root that places a bracket holding a block with a lattice model. And a folder for the
/// validation's files.
class SamplingValidation : public testing::Test {
protected:
    // The checks in this constructor are EXPECTs because the ASSERT macros contain a return
    // statement, which a constructor does not allow. A failed step is therefore reported while the
    // setup runs on.
    SamplingValidation() : m_asset(Zo::AssetSDK::assetType(Za::brevantAssetTypeIdentifier())) {
        Za::BrevantComponent* root = Zo::Comp::ComponentAssetAdapter::makeRoot(m_asset, L"Root");
        auto bracket = Za::BrevantComponent::make(m_asset.segment(), L"Bracket");
        Zo::Comp::ComponentInstance* occurrence = root->componentBaseInstances()->add(bracket.get(), RkGeMatrix3d());
        Zo::BREP::Body* block =
            Zo::BREP::Body::make(*bracket->bodies(), Zo::JVNInterface::createBlock(0, 10), L"Block");
        // The path names the containers as well as the objects, from the root instance through the
        // occurrence to the block, since the model is found by the body's whole path and not by
        // the body alone.
        const Zo::ObjectPath body{Zo::Comp::ComponentAssetAdapter(m_asset).rootComponentInstance(),
                                  root,
                                  root->componentBaseInstances(),
                                  occurrence,
                                  bracket.get(),
                                  bracket->bodies(),
                                  block};
        m_model = ZaVF::VolFieldModel::ensureVolFieldModelForBodyPath(body);
        ZaVF::OruModelContext context = m_model->oruModelContext();
        ZaVF::BaseModelDesc desc(ZaVF::GeomRefDesc(body, "", ""),
                                 ZaVF::UnitCellShape::objectById("UnitCellShapeGyroid"), 0.3, {5.0, 5.0, 5.0}, {}, {},
                                 ZaVF::BaseModelDesc::CellDimensions);
        EXPECT_TRUE(ZaVF::GraphMutators::createBaseLattice(context, desc));
        // The lattice has been put into the graph by the mutator; this call then lets the model
        // take the change over before anything samples it.
        EXPECT_TRUE(m_model->onGraphChanged(false, false));
        m_document.addAsset(m_asset);
        // The validation is not told which design to sample but takes the active one, so the
        // document has to hold the asset and be active before run is called.
        Zu::ActiveAssetUtils::setActiveDocument(&m_document);
        // The process id keeps test processes that run side by side out of each other's files. The
        // folder is emptied first in case an earlier process with the same id left one behind.
        m_folder = std::filesystem::temp_directory_path() / ("sampling-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        Zo::Test::TestValidator::setDirectory(m_folder);
    }
    ~SamplingValidation() override {
        // The static pointer has to be cleared here, while m_document still exists: members are
        // destroyed after this body, and the pointer would otherwise refer to a dead document in
        // the next test.
        Zu::ActiveAssetUtils::setActiveDocument(nullptr);
        Zo::Test::TestValidator::setDirectory(".");
        std::filesystem::remove_all(m_folder);
    }

    orusdk::FieldGraph& volumeGraph() { return *m_model->getOruVolume()->get_graph(); }
    orusdk::Node& channel(const orusdk::ChannelDescriptor& descriptor) {
        return *volumeGraph().get_channel(descriptor);
    }

    // Runs the validation with the words of a text command: first the name of the file, then
    // settings such as resolution=8. The returned status carries the verdict and its messages.
    Zo::Status run(std::vector<std::wstring> words) {
        Zo::Status status;
        const auto* definition = Zo::Test::Validation::ValidationDef::find("VolumetricModelSampling");
        EXPECT_TRUE(definition);
        if (definition)
            definition->run(Zo::TextCommandParameters(std::move(words)), status);
        return status;
    }

    // Declared first and so destroyed last, after the model and the document that were built on
    // it.
    Zo::Asset m_asset;
    Zo::Document m_document;
    Zo::StrongRef<ZaVF::VolFieldModel> m_model;
    std::filesystem::path m_folder;
};

TEST_F(SamplingValidation, RecordsAReferenceAgreesWithItAndNamesTheFirstDifference) {
    // The folder is still empty, so there is nothing to compare with: the run records its result
    // as the reference and counts as a success that says so.
    const Zo::Status recorded = run({L"lattice", L"resolution=8", L"bins=5"});
    ASSERT_TRUE(recorded.isOk()) << Zo::toUtf8(recorded.toString());
    EXPECT_THAT(Zo::toUtf8(recorded.toString()), HasSubstr("Recorded the reference"));
    const std::string text = textOf(m_folder / "lattice.xml");
    EXPECT_THAT(text, HasSubstr("<VolumetricModelSamplingValidation Version=\"1\">"));
    EXPECT_THAT(text, HasSubstr("isVisible=\"True\" isValid=\"True\""));
    EXPECT_THAT(text, HasSubstr("BoundaryObjectPath=\"Zo::Comp::ComponentInstance/Za::BrevantComponent:Root/"
                                "Zo::Comp::ComponentInstances/"));
    // These channels are written because something in the graph feeds them. They come from both
    // graphs; the cell density is looked up on its own further down.
    for (const char* channel : {"component_density", "component_boundary", "component_tex_u", "component_tex_v",
                                "component_tex_w", "component_cell_density"})
        EXPECT_THAT(text, HasSubstr(channel));
    EXPECT_THAT(text, testing::Not(HasSubstr("component_color_r"))) << "the colour channel is unfed";

    // Every sample is counted once: the five bars of the cell add up to 8^3.
    Zo::XMLDocument document;
    Zo::Status status;
    ASSERT_TRUE(document.load(m_folder / "lattice.xml", status));
    // From the root this goes to the list of fields, its first object and that object's second
    // child, the first being its State node. The key checks on the way stop the test if the layout
    // moves.
    Zo::XMLNode combined = document.root().child(0).child(0).child(1);
    ASSERT_EQ(combined.key(), "CombinedVolumetricData");
    Zo::XMLNode cell = combined.child(1).child(0);
    ASSERT_EQ(cell.key(), "component_cell_density");
    ASSERT_EQ(cell.childNodes(), 5u);
    long total = 0;
    // The third attribute of a bar is its amount, after min and max. It is read by position, so
    // the order in which the attributes are written matters here.
    for (std::size_t i = 0; i < cell.childNodes(); ++i)
        total += std::stol(cell.child(i).attributes()[2].value());
    // A resolution of 8 samples 8 points along each side, 512 in all. A sample that is no number
    // falls into no bar, so the full sum also shows that the cell density had none.
    EXPECT_EQ(total, 8 * 8 * 8);

    // The same name and settings now find the stored reference, so this run compares instead of
    // recording.
    const Zo::Status again = run({L"lattice", L"resolution=8", L"bins=5"});
    EXPECT_TRUE(again.isOk()) << Zo::toUtf8(again.toString());
    EXPECT_TRUE(again.toString().empty()) << "nothing recorded the second time";
    EXPECT_FALSE(std::filesystem::exists(m_folder / "lattice.result.xml")) << "an agreeing result is not kept";

    // The density is set on the node that feeds the channel, not on the channel. The first input
    // gives that node's uuid, and the node is fetched from the graph by it.
    auto* density =
        volumeGraph().get_node(volumeGraph()
                                   .get_inputs_to_node(channel(orusdk::ChannelDescriptor::lattice_density()).get_uuid())
                                   .value.front()
                                   ->get_uuid());
    // Resolution and bins stay the same in the next run, so this value alone causes the
    // difference. It goes straight into the graph without a call to onGraphChanged, and the
    // sampling still sees it.
    ASSERT_TRUE(density->node_properties().set("value", 0.6));
    const Zo::Status changed = run({L"lattice", L"resolution=8", L"bins=5"});
    EXPECT_TRUE(changed.isError());
    EXPECT_THAT(Zo::toUtf8(changed.toString()), HasSubstr("Attribute value difference:"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "lattice.result.xml")) << "kept to be looked at";
}

TEST_F(SamplingValidation, RefusesANameWithAFolderAndGridsItCannotSample) {
    // The first entry is spelled out because the element type of the list is deduced from it; the
    // others are then built as the same type. The value abc reads as -1 and is refused like -3,
    // and a resolution of 100000 would mean 10^15 samples.
    for (const std::vector<std::wstring>& words : {std::vector<std::wstring>{L"../escape"},
                                                   {L"sub/name"},
                                                   {L"a", L"resolution=0"},
                                                   {L"a", L"bins=abc"},
                                                   {L"a", L"resolution=100000"},
                                                   {L"a", L"bins=-3"}}) {
        const Zo::Status status = run(words);
        EXPECT_TRUE(status.isError()) << Zo::toUtf8(words[0]);
    }
    // All the cases share the folder, so one look at the end covers them: a refusal has to come
    // before a file is opened.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder)) << "nothing was written";
}

TEST_F(SamplingValidation, WithoutAnActiveDesignTheFileHoldsNoModels) {
    // A missing design is no error. The run succeeds and records a file whose list of fields is
    // empty.
    Zu::ActiveAssetUtils::setActiveDocument(nullptr);
    ASSERT_TRUE(run({L"empty"}).isOk());
    const std::string text = textOf(m_folder / "empty.xml");
    EXPECT_THAT(text, HasSubstr("<VolumetricFields />"));
}

/// How a channel's samples fall into the bars that the stored references were recorded with.
TEST(SamplingHistogram, ASampleOnTheBorderOfTwoBarsCountsInTheLowerAndOneThatIsNoNumberInNone) {
    struct Case {
        const char* what;
        std::vector<float> samples;
        int bins;
        std::vector<float> bars;
        float min, max;
    };
    // In the first case the range 0 to 1 has two bars of width 0.5: 0 and 0.5 fall into the lower,
    // 0.75 and 1 into the upper. In the third the largest sample is -1, yet the range ends just
    // above zero, because the search for the maximum starts from the smallest normal float. In the
    // last, the sample that is no number changes neither the range nor the counts.
    const Case cases[] = {
        {"borders", {0.0f, 0.5f, 1.0f, 0.75f}, 2, {2, 2}, 0.0f, 1.0f},
        {"a constant, all in the first bar", {3.0f, 3.0f, 3.0f}, 3, {3, 0, 0}, 3.0f, 3.0f},
        {"all below zero: the range ends at the smallest normal float", {-2.0f, -1.0f}, 1, {2}, -2.0f, 1.17549435e-38f},
        {"not a number", {0.0f, NAN, 1.0f}, 2, {1, 1}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZaVF::SamplingValidator probe(L"", L"x", L"xml");
        // The number of bars is read from the validator and not passed along, so it has to be set
        // before the call.
        probe.bins = c.bins;
        // A fresh object for each case, since the range found for one set of samples must not
        // widen that of the next.
        ZaVF::SamplingValidator::ChannelStatistics channel;
        // The maximum is passed before the minimum, the other way round from Case. Both are
        // floats, so swapping them would compile.
        probe.accumulateHistogram(channel.histogram, channel.width, channel.max, channel.min, c.samples);
        EXPECT_EQ(channel.histogram, c.bars);
        EXPECT_EQ(channel.min, c.min);
        EXPECT_EQ(channel.max, c.max);
    }
}

/// Two files that differ in one place, and what the comparison says of them.
TEST(SamplingComparison, ReportsTheFirstDifferenceOnlyAndComparesBarsAsNumbers) {
    const auto folder = std::filesystem::temp_directory_path() / "sampling-comparison";
    std::filesystem::create_directories(folder);
    const auto file = [&](const std::string& name, const std::string& body) {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the path is handed back.
        std::ofstream(folder / name) << "<VolumetricModelSamplingValidation Version=\"1\"><VolumetricFields>" << body
                                     << "</VolumetricFields></VolumetricModelSamplingValidation>";
        return (folder / name).wstring();
    };
    const std::string state = "<State isVisible=\"True\" isValid=\"True\"/>";
    // Builds one object with a single bar and a state, laid out as the validation writes it, so
    // that a case can change either part and leave the rest equal.
    const auto object = [&](const std::string& bar, const std::string& stateText) {
        return "<VolumetricObject ObjectPath=\"a\" BoundaryObjectPath=\"b\">" + stateText +
               "<CombinedVolumetricData name=\"CombinedVolumetricData\"><VolumeGraph><component_density>" + bar +
               "</component_density></VolumeGraph><CellGraph/></CombinedVolumetricData></VolumetricObject>";
    };
    const std::string bar = "<bar min=\"0.100000\" max=\"0.200000\" amount=\"7\"/>";
    const std::wstring reference = file("reference.xml", object(bar, state));

    struct Case {
        const char* what;
        std::string body;
        std::string message;
    };
    // A difference of 0.0005 passes and one of 0.002 does not, so the tolerance lies between them.
    // The message quotes the value from the result, not from the reference. Text that is no
    // number, nan included, has to be reported although it cannot be compared by distance, and
    // attributes are compared in their order, so swapped ones differ by key.
    const std::vector<Case> cases = {
        {"the same", object(bar, state), ""},
        {"within the tolerance", object("<bar min=\"0.100500\" max=\"0.200000\" amount=\"7\"/>", state), ""},
        {"beyond it", object("<bar min=\"0.102000\" max=\"0.200000\" amount=\"7\"/>", state),
         "Attribute value difference:0.102000"},
        {"a count", object("<bar min=\"0.100000\" max=\"0.200000\" amount=\"8\"/>", state),
         "Attribute value difference:8"},
        {"not a number", object("<bar min=\"abc\" max=\"0.200000\" amount=\"7\"/>", state),
         "Attribute value difference:abc"},
        {"nan", object("<bar min=\"nan\" max=\"0.200000\" amount=\"7\"/>", state), "Attribute value difference:nan"},
        {"an extra object", object(bar, state) + object(bar, state), "Child node count difference"},
        {"attributes reordered", object("<bar max=\"0.200000\" min=\"0.100000\" amount=\"7\"/>", state),
         "Attribute key difference:max"},
        {"invalid", object(bar, "<State isVisible=\"True\" isValid=\"False\"/>"), "Attribute value difference:False"},
        {"another node", object("<rod min=\"0.100000\" max=\"0.200000\" amount=\"7\"/>", state),
         "Key name difference:rod"},
    };
    SamplingValidator validator(L"", L"x", L"xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zo::Status status;
        // The result file is written anew for each case under the same name, while the reference
        // stays the one written above.
        validator.compareFiles(nullptr, reference, file("result.xml", c.body), status);
        // Where no message is expected this search succeeds at once, so for those cases the status
        // check below is what decides.
        EXPECT_EQ(Zo::toUtf8(status.toString()).find(c.message) != std::string::npos, true)
            << Zo::toUtf8(status.toString());
        EXPECT_EQ(status.isOk(), c.message.empty()) << Zo::toUtf8(status.toString());
        EXPECT_LE(status.entries().size(), 1u) << "one difference at most";
    }
    Zo::Status status;
    // A file that cannot be loaded is reported through the status as well, in place of a
    // difference.
    validator.compareFiles(nullptr, reference, (folder / "missing.xml").wstring(), status);
    EXPECT_THAT(Zo::toUtf8(status.toString()), HasSubstr("Unable to create xml document."));
    std::filesystem::remove_all(folder);
}

} // namespace
