#include "frame/BackKeyManager.h"

#include "frame/GameServices.h"

void BackKeyManager::InitBackKeyMgr() { backStack = {}; }

void BackKeyManager::PushStack(IBackable* back) { backStack.push(back); }

void BackKeyManager::Update() {
    if (!runtime().input.backKeyDown) return;
    if (GameServices::Get().CloseOverlayByBack()) return;
    if (backStack.empty()) return;
    IBackable* top = backStack.top();
    backStack.pop();
    top->OnBack();
}
