#pragma once

class Resources;
class Object;

// Registers the cloud question "AskCloudSyncPopup".
void RegisterCloudTemplates(Resources& resources);

// Builds the cloud check (the settings popup nests one over its panel).
Object* BuildCheckCloudActivatePopup(Object* parent);
