#pragma once
// Several boards on one channel that relays every message to everyone, the sender
// included (its echo), in one order: the order in which the messages reached the server.
// Each board's posts travel up, and each relayed message travels down to each board, with
// delays of their own, so boards draw while others' operations are still on the way.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/Pictavo.h"

class TChannelSimulation {
 public:
  struct TMessage {
    std::size_t Sender;
    std::string Label;  // "b2.5 P": board 2's fifth post, a pencil stroke
    std::u16string Text;
  };
  // How a board hears a relayed message: its own posts come back as their echo.
  enum class TReceiver { Current, IgnoresEchoes };

  explicit TChannelSimulation(std::uint32_t seed) : rng_(seed) {}

  // Boards that apply received work in slices from their timers: a step may be a tick of
  // the time they share instead, and a run goes on until no board has work waiting.
  std::function<void()> Tick;

  // The board posts through the channel from now on; a board of kind IgnoresEchoes
  // applies others' messages and drops its own echo.
  void Join(TfmPictavo& board, TReceiver kind = TReceiver::Current);

  // One random step: a board draws one random operation, or a post reaches the server, or
  // a relayed message reaches a board. Returns false when nothing was left to do but draw
  // and drawing is over (operationsLeft 0).
  bool Step(std::size_t& operationsLeft);
  // Every post reaches the server and every board hears every message.
  void Flush();

  std::size_t BoardCount() const { return boards_.size(); }
  TfmPictavo& Board(std::size_t i) { return *boards_[i].Board; }
  // What board i applied, in the order it applied it: "board k: command".
  const std::vector<std::string>& AppliedOrder(std::size_t i) const { return boards_[i].Applied; }
  const std::vector<TMessage>& ServerOrder() const { return server_; }
  std::mt19937& Random() { return rng_; }

 private:
  struct TMember {
    TfmPictavo* Board;
    TReceiver Kind;
    std::deque<TMessage> Uplink;  // posted, not yet at the server
    std::size_t Posted = 0;
    std::size_t Heard = 0;  // messages of server_ delivered so far
    std::vector<std::string> Applied;
  };

  std::uint32_t Below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng_); }
  void Draw(std::size_t i);
  void Upload(std::size_t i);
  void Deliver(std::size_t i);

  std::mt19937 rng_;
  std::vector<TMember> boards_;
  std::vector<TMessage> server_;
};

// Where two boards differ as far as a person or a later undo could tell: the picture as
// shown, the picture under the layers, each layer, UndoCount and the redo entries.
// Pixels of alpha 0 count as equal whatever colour bits they hold. Empty when they agree.
std::string BoardDifference(const TfmPictavo& a, const TfmPictavo& b);
