// The content security policy the page runs under, and the form the shell sends with it.
//
// The configured policy has four directives: scripts, fonts, frames and everything not named come
// from the page's own origin only; images also from data URLs, the icon scheme (in its scheme
// form and the http form other platforms' web views use) and the Mod DB's file host; styles from
// the page and inline style attributes; the page opens network connections only to the shell's
// call channel. When the shell serves "/index.html" it adds the hashes of the page's own inline
// scripts and changes nothing else. Pure functions; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tovrin::app {

// "default-src 'self'; img-src 'self' data: tovrin: http://tovrin.localhost <file host>;
// style-src 'self' 'unsafe-inline'; connect-src ipc: http://ipc.localhost"
// `file_host` is where the Mod DB keeps mod logos and screenshots (moddb_configuration.h).
std::string content_security_policy(std::string_view file_host);

// `policy` allowing also the inline scripts with these hashes. They join the "script-src"
// directive; when there is none, one is added at the end holding the sources scripts had until
// now ("default-src"'s, 'none' left out) and the hashes, so nothing that was allowed is lost.
// No hashes: the policy unchanged.
std::string policy_with_script_hashes(std::string_view policy,
                                      std::span<const std::string_view> hashes);

}  // namespace tovrin::app
