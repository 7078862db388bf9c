/*
 * Both calls have empty bodies: they change nothing and ignore their arguments.
 */
#include "playerdata/CollectEffect.h"

void CollectEffect::StartCollectEffect(Vec2, int, float, const std::vector<ExampleBlock*>&) {}
void CollectEffect::ReleaseCollectEffect() {}
