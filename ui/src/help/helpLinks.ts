// The two addresses the help dialog opens. The manager's page lies below the Mod DB site the
// browser uses. The community-chat invite is a build setting (VITE_COMMUNITY_CHAT_INVITE), empty
// unless a build gives one; without it the dialog leaves the chat button out.

import { MODDB_SITE } from "../browse/browseTexts";

export const MANAGER_PAGE_URL = `${MODDB_SITE}/tovrin`;

export function communityChatInvite(): string {
    const configured: unknown = import.meta.env.VITE_COMMUNITY_CHAT_INVITE;
    return typeof configured === "string" ? configured.trim() : "";
}
