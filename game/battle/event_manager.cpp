#include "game/battle/event_manager.hpp"

namespace Game {

// Defined together, in this order, so the channels take consecutive ids.
GameClient::ClientEvent EventManager::playScoreChanged;
GameClient::ClientEvent EventManager::EnemyDestroyed;
GameClient::ClientEvent EventManager::PlayerHpChanged;
GameClient::ClientEvent EventManager::CoinChanged;
GameClient::ClientEvent EventManager::RubyChanged;
GameClient::ClientEvent EventManager::TaskComplete;
GameClient::ClientEvent EventManager::StrengthChanged;
GameClient::ClientEvent EventManager::PlayerShellEnabled;
GameClient::ClientEvent EventManager::MagazineItemChange;
GameClient::ClientEvent EventManager::DriverChange;

}  // namespace Game
