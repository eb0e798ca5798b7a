/*
 * Covers the two halves of the RPC layer that need no connection: the router, which maps an action
 * of the form Module.Method to a handler, and the messages, which are written to and read from
 * JSON frames. Router tests look a handler up and call it directly with a hand-made request. Frame
 * tests compare exact text, so they also fix the order of the fields and which ones are left out.
 */
#include "client/rpc/rpc_router.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace VelPlugin::RPC;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JToken;

// A bare request with neither parameters nor callback; the router tests only look at its action.
RPCReqPtr Request(const char* action) { return std::make_shared<RPCReq>(1, action, nullptr, nullptr); }

TEST(RPCRouter, RegistersReplacesFindsAndRemovesHandlers) {
  RPCRouter router;
  std::vector<std::string> calls;
  // The one-string and the two-string form name the same entry, so the later ("Chat", "Say")
  // replaces this handler instead of adding a second one.
  router.Register("Chat.Say", [&](const RPCReqPtr&) { calls.push_back("say"); });
  router.Register("Chat", "Quit", [&](const RPCReqPtr&) { calls.push_back("quit"); });
  router.Register("Chat", "Say", [&](const RPCReqPtr&) { calls.push_back("say2"); });
  router.Register("Room.Join", [&](const RPCReqPtr&) { calls.push_back("join"); });

  router.Get("Chat.Say")(Request("Chat.Say"));
  router.Get("Chat.Quit")(Request("Chat.Quit"));
  EXPECT_EQ(calls, (std::vector<std::string>{"say2", "quit"}));
  // Looking up a badly formed action gives an empty handler and does not throw, unlike registering
  // one. A module name alone does not count as an action either.
  for (const char* missing : {"Chat", "Chat.Say.Again", "Chat.Nope", "Nope.Say", "", ".", "ChatSay"})
    EXPECT_FALSE(router.Get(missing)) << missing;

  router.Remove("Chat", "Say");
  EXPECT_FALSE(router.Get("Chat.Say"));
  EXPECT_TRUE(router.Get("Chat.Quit"));
  // Removing an unknown method or module has no effect, and neither may touch the entries that
  // exist.
  router.Remove("Chat", "Nope");
  router.Remove("Nope");
  // Without a method name the whole module goes, here the remaining Quit, while other modules
  // stay.
  router.Remove("Chat");
  EXPECT_FALSE(router.Get("Chat.Quit"));
  EXPECT_TRUE(router.Get("Room.Join"));
  router.RemoveAll();
  EXPECT_FALSE(router.Get("Room.Join"));
  EXPECT_TRUE(router.rpcMap().empty());
}

TEST(RPCRouter, RefusesAnActionThatIsNotModuleDotMethod) {
  RPCRouter router;
  // No dot, two dots and an empty action are all refused: exactly one dot has to part module from
  // method.
  for (const char* bad : {"Chat", "a.b.c", ""}) {
    try {
      router.Register(bad, [](const RPCReqPtr&) {});
      ADD_FAILURE() << bad << " was registered";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "RPC action should be Module.Method");
    }
  }
  // The refusal comes before anything is stored, so not even an empty module entry is left behind.
  EXPECT_TRUE(router.rpcMap().empty());
}

class ChatHandlers {
 public:
  // The router sees only what is listed here. Private methods can be listed because access is
  // checked where the member pointer is formed, which is inside the class.
  std::vector<RPCInvokeAttribute<ChatHandlers>> RPCInvokeMethods() {
    return {{"Say", &ChatHandlers::Say}, {"Leave", &ChatHandlers::Leave}};
  }
  std::vector<std::string> heard;

  void NotListed(const RPCReqPtr&) { heard.push_back("not listed"); }

 private:
  void Say(const RPCReqPtr& req) { heard.push_back("say " + req->Action); }
  void Leave(const RPCReqPtr&) { heard.push_back("leave"); }
};

TEST(RPCRouter, RegistersTheMarkedMethodsOfAnObjectBoundToIt) {
  RPCRouter router;
  // Two objects of one type under two module names show that a handler belongs to the object it
  // was registered with. It works on that object itself, not on a copy, so the object must live as
  // long as its handlers may be called.
  ChatHandlers first, second;
  router.Register("Chat", first);
  router.Register("Other", second);
  router.Get("Chat.Say")(Request("Chat.Say"));
  router.Get("Chat.Leave")(Request("Chat.Leave"));
  router.Get("Other.Say")(Request("Other.Say"));
  EXPECT_FALSE(router.Get("Chat.NotListed"));
  EXPECT_FALSE(router.Get("Chat.RPCInvokeMethods"));
  EXPECT_EQ(first.heard, (std::vector<std::string>{"say Chat.Say", "leave"}));
  EXPECT_EQ(second.heard, (std::vector<std::string>{"say Other.Say"}));
}

// Whether a request has a callback decides its type: with one it is written as "Req" and needs an
// answer, without one as "Push". Absent parts are left out of the frame instead of being written
// as null.
TEST(RPCMessages, WriteTheirFrames) {
  auto param = JObject::Parse(R"({"x":1})");
  RPCReq req(3, "M.a", param, [](const RPCResp&) {});
  EXPECT_EQ(req.ToJson()->ToString(), R"({"T":"Req","ID":3,"A":"M.a","P":{"x":1}})");
  EXPECT_TRUE(req.NeedResp());
  RPCReq push(4, "M.p", nullptr, nullptr);
  EXPECT_EQ(push.ToJson()->ToString(), R"({"T":"Push","ID":4,"A":"M.p"})");
  EXPECT_FALSE(push.NeedResp());

  auto shared = std::make_shared<RPCReq>(9, "M.b", nullptr, nullptr);
  EXPECT_EQ(RPCResp(shared, std::nullopt, nullptr, nullptr).ToJson()->ToString(), R"({"T":"Resp","ID":9})");
  EXPECT_EQ(RPCResp(shared, "bad", JToken::Create(5), JObject::Parse(R"({"k":"v"})")).ToJson()->ToString(),
            R"({"T":"Resp","ID":9,"E":"bad","P":5,"EX":{"k":"v"}})");
  // The frame's ID comes from the request, so a response without one is written without an ID.
  EXPECT_EQ(RPCResp(nullptr, std::nullopt, JToken::Create(std::string("ok")), nullptr).ToJson()->ToString(),
            R"({"T":"Resp","P":"ok"})");
  // A request made here has no responder: answering it does nothing.
  shared->RetSuccess(JToken::Create(1));
  shared->RetError("e");
}

TEST(RPCMessages, ReadReceivedFrames) {
  auto req = RPCReq::FromJson(*JObject::Parse(R"({"T":"Req","ID":7,"A":"M.a"})"));
  EXPECT_EQ(req->ID, 7);
  EXPECT_EQ(req->Action, "M.a");
  ASSERT_TRUE(req->Param);
  // A frame without "P" gives an empty parameter object, so a handler can read parameters without
  // checking for null.
  EXPECT_EQ(req->Param->Count(), 0);
  EXPECT_EQ(RPCReq::FromJson(*JObject::Parse(R"({"ID":1,"A":"M.a","P":{"q":[1]}})"))->Param->ToString(),
            R"({"q":[1]})");
  // ID must be present as a number and A as a text. The type field "T" is not needed for reading,
  // as the frame just above shows.
  for (const char* bad : {R"({"A":"M.a"})", R"({"ID":"7","A":"M.a"})", R"({"ID":7})", R"({"ID":7,"A":5})"})
    EXPECT_THROW(RPCReq::FromJson(*JObject::Parse(bad)), std::exception) << bad;

  struct Case {
    const char* frame;
    std::optional<std::string> error;
    const char* ret;  // the JSON of Ret inside an array, or nullptr for none
    bool extra;
  };
  // An "E" of null counts as success, while any other value becomes the error text: 404 turns into
  // "404" and an object into its JSON. A missing "P" leaves Ret empty, but a "P" of null gives a
  // token holding null. An "EX" that is no object is ignored.
  const Case cases[] = {
      {R"({"T":"Resp","ID":1})", std::nullopt, nullptr, false},
      {R"({"T":"Resp","ID":1,"E":"no","P":[1,2],"EX":{"a":1}})", "no", "[[1,2]]", true},
      {R"({"T":"Resp","ID":1,"E":null,"P":null,"EX":[1]})", std::nullopt, "[null]", false},
      {R"({"T":"Resp","ID":1,"E":404})", "404", nullptr, false},
      {R"({"T":"Resp","ID":1,"E":{"code":1}})", R"({"code":1})", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const RPCResp resp = RPCResp::FromJson(req, *JObject::Parse(c.frame));
    // The response carries the request it was given; the frame's ID is not matched here, as the
    // frame says 1 and the request has 7.
    EXPECT_EQ(resp.Req, req);
    EXPECT_EQ(resp.Error, c.error);
    EXPECT_EQ(resp.Success(), !c.error);
    EXPECT_FALSE(resp.IsNetErr);
    if (!c.ret) {
      EXPECT_FALSE(resp.Ret);
    } else {
      // Inside an array any kind of token can be written out and compared as text, so a JSON null
      // appears as [null] and stays distinct from no token at all.
      VelPlugin::Data::Json::JArray wrap;
      wrap.Add(resp.Ret);
      EXPECT_EQ(wrap.ToString(), c.ret);
    }
    EXPECT_EQ(static_cast<bool>(resp.Extra), c.extra);
  }
}

}  // namespace
