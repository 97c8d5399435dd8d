// The host bridge: the host registers its methods by class, name and signature; the game resolves
// and calls them, as static calls or as calls on the host's activity object. A call that does not
// resolve is skipped: a query then reads false or 0.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class HostBridge {
 public:
  // The host activity's class, where every method of the game's calls lives.
  static constexpr const char* kActivity = "org/playhost/cpp/AppActivity";

  using Args = std::vector<int>;
  // Results: 0 for "V", 0 or 1 for "Z", the number for "I", an object handle (0 = none) for an
  // object type.
  using StaticFn = std::function<long long(const Args&)>;
  using MethodFn = std::function<long long(long long self, const Args&)>;

  static HostBridge& instance();

  // --- host side
  // False (and nothing registered) when the signature is not one of ours: "(" then I or Z
  // arguments, ")" then V, Z, I or an object type "Lpath;".
  bool registerStatic(const std::string& cls, const std::string& name, const std::string& sig,
                      StaticFn fn);
  bool registerMethod(const std::string& cls, const std::string& name, const std::string& sig,
                      MethodFn fn);
  void unregister(const std::string& cls, const std::string& name, const std::string& sig);
  // Forgets every method (a new host, tests).
  void clear();
  bool hasStatic(const std::string& cls, const std::string& name, const std::string& sig) const;
  bool hasMethod(const std::string& cls, const std::string& name, const std::string& sig) const;

  // --- game side: static calls on kActivity
  // The void calls return whether the method resolved and ran; the queries return the host's
  // answer, false or 0 when it did not.
  bool callStaticVoid(const std::string& name, const std::string& sig, const Args& args = {});
  bool callStaticBool(const std::string& name, const std::string& sig, const Args& args = {});
  int callStaticInt(const std::string& name, const std::string& sig, const Args& args = {});

  // --- game side: calls on the activity instance (static "getObj" "()Ljava/lang/Object;")
  bool callObjectVoid(const std::string& name, const std::string& sig, const Args& args = {});
  bool callObjectBool(const std::string& name, const std::string& sig, const Args& args = {});

  // Local references to the activity that were taken and not yet released (0 between calls).
  int liveLocalRefs() const { return localRefs_; }
  // Calls that did not resolve since start-up (diagnostics and tests).
  int skippedCalls() const { return skipped_; }

  // Parses a signature; false when it is not one of ours.
  static bool parseSignature(const std::string& sig, int& argCount, char& result);

 private:
  struct Entry {
    int argCount = 0;
    char result = 'V';
    StaticFn fn;
    MethodFn method;
  };
  static std::string key(const std::string& cls, const std::string& name, const std::string& sig);
  // Resolves and runs a static method; false when it does not resolve or fails.
  bool runStatic(const std::string& cls, const std::string& name, const std::string& sig,
                 const Args& args, long long& out);
  bool runObject(const std::string& name, const std::string& sig, const Args& args, long long& out);
  void skip(const std::string& name, const std::string& sig, const char* why);

  std::map<std::string, Entry> statics_;
  std::map<std::string, Entry> methods_;
  int localRefs_ = 0;
  int skipped_ = 0;
};
