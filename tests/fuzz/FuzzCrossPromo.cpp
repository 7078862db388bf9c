// libFuzzer target: what the cross-promotion catalogue sends us as text: the promotion list, the
// store links and the play button's colour. Any bytes must parse or be refused, never crash; a
// parsed list never holds a name that is unsafe in an address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crosspromotion/CrossPromoText.h"

using namespace NewCrossPromotion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CrossAppDic dic;
    for (auto t : {CrossPromoType::inter, CrossPromoType::banner, CrossPromoType::banner_icon,
                   CrossPromoType::video, CrossPromoType::banner_video})
        dic[t] = {};
    PromoListResult r = ParsePromoList(text, "Brimvale", dic);
    if (dic.size() != 5) std::abort();
    for (const auto& [kind, apps] : dic)
        for (const std::string& app : apps)
            if (!IsSafeAppName(app) || app == "Brimvale" || PercentEncode(app).find('/') != std::string::npos)
                std::abort();
    (void)r;
    if (auto links = ReadAppLink(text))
        if (links->first.find('\n') != std::string::npos || links->second.find('\n') != std::string::npos)
            std::abort();
    if (auto c = ReadPlayColor(text))
        if (c->r < 0 || c->r > 1 || c->a < 0 || c->a > 1) std::abort();
    return 0;
}
