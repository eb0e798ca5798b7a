#pragma once
// EventManager: the game's named change events, ten client event channels made once, in this
// order, so they take consecutive ids:
//
//   channel             triggered by                          arguments
//   playScoreChanged    the level run's score change          [0] the new score (int)
//   EnemyDestroyed      an enemy leaving the board            [0] the enemy
//   PlayerHpChanged     every change of the plane's health    [0] health after / full (float),
//                                                             [1] the change applied (float)
//   CoinChanged         the profile's coin change             none
//   RubyChanged         the profile's diamond change          none
//   TaskComplete        the completed task counts             none
//   StrengthChanged     the stamina change                    none
//   PlayerShellEnabled  the shell switched on or off          [0] on (bool), [1] the armour row
//   MagazineItemChange  the hangar's magazine scroller        none
//   DriverChange        the pilot upgraded or chosen          none
//
// Listeners pair Register with Remove. Every operation does nothing while no client host lives;
// a listener that raises ends that trigger (logged) and the trigger returns normally.

#include "client/host/client_event.hpp"

namespace Game {

class EventManager {
 public:
  static GameClient::ClientEvent playScoreChanged;
  static GameClient::ClientEvent EnemyDestroyed;
  static GameClient::ClientEvent PlayerHpChanged;
  static GameClient::ClientEvent CoinChanged;
  static GameClient::ClientEvent RubyChanged;
  static GameClient::ClientEvent TaskComplete;
  static GameClient::ClientEvent StrengthChanged;
  static GameClient::ClientEvent PlayerShellEnabled;
  static GameClient::ClientEvent MagazineItemChange;
  static GameClient::ClientEvent DriverChange;
};

}  // namespace Game
