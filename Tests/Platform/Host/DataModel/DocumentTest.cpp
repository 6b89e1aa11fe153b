// Open documents, the documents opened for reference, and the links between them.
#include "Platform/Host/DataModel/Document.h"

#include "Platform/Host/DataModel/Asset.h"
#include "Tests/Support/TestPart.h"

#include <gtest/gtest.h>

#include <memory>

namespace Test {
namespace {

// The asset is made first and outlives the document, which is handed only a pointer to it. Before
// the inner block there is no document to find it by, and after the block its document is gone
// again.
TEST(Documents, AnAssetFindsItsDocumentAndAnyOpenDocumentFindsItByGuid) {
    Zo::Asset asset(nullptr);
    EXPECT_FALSE(asset.document());
    EXPECT_FALSE(Zo::DocumentMgr::get()->findAsset(asset.guid()));
    {
        Zo::Document document({&asset});
        EXPECT_EQ(asset.document(), &document);
        EXPECT_EQ(Zo::DocumentMgr::get()->findAsset(asset.guid()), &asset);
        // A new document takes the last place in the manager's list, so the index is count() - 1
        // however many documents are open already.
        EXPECT_EQ(Zo::DocumentMgr::get()->document(Zo::DocumentMgr::get()->count() - 1), &document);
    }
    EXPECT_FALSE(asset.document()) << "a closed document is no longer open";
}

TEST(Documents, ADocumentFindsTheAssetsOfTheDocumentsItLinksToAndLosesTheLinkWhenOneCloses) {
    Zo::Asset source(nullptr);
    Zo::Document referring;
    // Held by pointer so that the test can close it midway, while the referring document and its
    // links stay open.
    auto referenced = std::make_unique<Zo::Document>(std::vector<Zo::Asset*>{&source});
    referenced->setOpenedForReference(true);
    EXPECT_FALSE(referring.findAssetInRefdDocuments(source.guid())) << "not linked yet";

    Zo::LinkMgr* links = Zo::LinkMgr::get(&referring);
    ASSERT_TRUE(links);
    links->addLink(referenced.get());
    links->addLink(referenced.get());
    EXPECT_EQ(links->linkInfo(referenced.get()).size(), 1u) << "linking twice is linking once";
    EXPECT_EQ(referring.findAssetInRefdDocuments(source.guid()), &source);
    EXPECT_TRUE(links->linkInfo(&referring).empty());

    referenced.reset();
    // The link manager belongs to the referring document, so the pointer to it is still good here.
    // Closing the other end took the link away without a call to remove it.
    EXPECT_TRUE(links->links().empty());
    EXPECT_FALSE(referring.findAssetInRefdDocuments(source.guid()));
    EXPECT_FALSE(Zo::LinkMgr::get(nullptr));
}

TEST_F(DesignTest, AnOpenedDesignIsNamedAfterItsFile) {
    EXPECT_EQ(asset().name(), L"") << "a new design has no name yet";
    // The name is the file name without its extension.
    EXPECT_EQ(reopen("MfgWorkingModel.vfd")->name(), L"MfgWorkingModel");
}

} // namespace
} // namespace Test
