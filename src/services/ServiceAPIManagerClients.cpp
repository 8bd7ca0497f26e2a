// The client accessors of ServiceAPIManager: one new transport, protocol and client per call.
#include "services/ServiceAPIManager.h"

#include "interfaces/commerce/Cart.h"
#include "interfaces/commerce/OTakeawayIndex.h"
#include "interfaces/commerce/Order.h"
#include "interfaces/commerce/Product.h"
#include "interfaces/commerce/ProductList.h"
#include "interfaces/commerce/Receiving.h"
#include "interfaces/commerce/Shop.h"
#include "interfaces/commerce/ShopIndex.h"
#include "interfaces/commerce/ShopList.h"
#include "interfaces/content/Category.h"
#include "interfaces/content/ImageList.h"
#include "interfaces/content/OAnnouncement.h"
#include "interfaces/content/ONews.h"
#include "interfaces/content/WordList.h"
#include "interfaces/identity/Domain.h"
#include "interfaces/identity/IdentityService.h"
#include "interfaces/identity/Profiles.h"
#include "interfaces/identity/Score.h"
#include "services/ThriftHTTPClient.h"

#include <thrift/protocol/TProtocol.h>

// Builds the Thrift clients that the service calls work through. Each use of the macro defines one
// const method: it asks the endpoint function for its address, makes an HTTP transport for that
// address with the caller's RequestEffect, puts a protocol on the transport and hands the protocol
// to a new client. Nothing is kept in between, so two calls of the same accessor give two separate
// clients, and each carries the effect its own caller chose. The caller holds the returned
// shared_ptr and so decides how long the client lives.
#define CAMPUS_CLIENT(accessor, endpoint, Client)                                                 \
    std::shared_ptr<Client> ServiceAPIManager::accessor(RequestEffect effect) const {             \
        return std::make_shared<Client>(protocolOn(httpClientWithURL(QUrl(endpoint()), effect))); \
    }

// The macro writes only the definition, so a new line here also needs its declaration in the
// class. For example, orderServiceClient(RequestEffect::Change) reads the address from
// orderService() and returns a shared_ptr to OrderOOrderServiceClient. Check the pairing by eye:
// the client class is not tied to the endpoint, so the compiler can't notice a mismatch.
CAMPUS_CLIENT(identityClient, identityService, IdentityOIdentityServiceClient)
CAMPUS_CLIENT(rootClient, rootService, IndexOTakeawayIndexServiceClient)
CAMPUS_CLIENT(shopListServiceClient, shopListService, ShopListOShopListServiceClient)
CAMPUS_CLIENT(shopIndexServiceClient, shopIndexService, ShopIndexOShopIndexServiceClient)
CAMPUS_CLIENT(shopServiceClient, shopService, ShopOShopServiceClient)
CAMPUS_CLIENT(productServiceClient, productService, ProductOProductServiceClient)
CAMPUS_CLIENT(productListServiceClient, productListService, ProductListOProductListServiceClient)
CAMPUS_CLIENT(cartServiceClient, cartService, CartOCartServiceClient)
CAMPUS_CLIENT(orderServiceClient, orderService, OrderOOrderServiceClient)
CAMPUS_CLIENT(receiveServiceClient, receivingService, ReceivingOReceivingServiceClient)
CAMPUS_CLIENT(domainClient, domainService, DomainODomainServiceClient)
CAMPUS_CLIENT(imageServiceClient, imageService, ImageListOImageListServiceClient)
CAMPUS_CLIENT(newsServiceClient, newsService, NewsONewsServiceClient)
CAMPUS_CLIENT(announceServiceClient, announceService, AnnouncementOAnnouncementServiceClient)
CAMPUS_CLIENT(profileServiceClient, profileService, ProfilesOProfilesServiceClient)
CAMPUS_CLIENT(scoreServiceClient, scoreService, ScoreOScoreServiceClient)
CAMPUS_CLIENT(categoryServiceClient, categoryService, CategoryOCategoryServiceClient)
CAMPUS_CLIENT(wordsClient, wordsService, WordListOWordListServiceClient)

#undef CAMPUS_CLIENT
