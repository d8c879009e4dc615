// The help dialog: the community chat (when this build has an invite), the manager's page on the
// Mod DB and the two log buttons. Failures of the commands are error toasts.

import { commandBindings, unwrapResult } from "../app/commands";
import { Icon } from "../controls/Icon";
import { ModalDialog } from "../controls/ModalDialog";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { communityChatInvite, MANAGER_PAGE_URL } from "./helpLinks";
import { LogButtons } from "./LogButtons";
import "./help.css";

function run(call: () => Promise<unknown>): void {
    call().catch((failure: unknown) => toast.error(errorMessage(failure)));
}

const openUrl = (url: string) => run(() => unwrapResult(commandBindings.openUrl(url)));

export function HelpDialog({ onClose, chatInvite = communityChatInvite() }: { onClose: () => void; chatInvite?: string }) {
    return (
        <ModalDialog title="Help" onClose={onClose} className="help-dialog">
            {chatInvite ? (
                <div className="help-dialog__chat">
                    <button type="button" className="button help-dialog__chat-button" title={chatInvite} onClick={() => openUrl(chatInvite)}>
                        Join the Discord
                    </button>
                    <p>If you have any issues or just want to hang out, come say hi on the Discord!</p>
                </div>
            ) : null}
            <button type="button" className="link-button" title={MANAGER_PAGE_URL} onClick={() => openUrl(MANAGER_PAGE_URL)}>
                <Icon name="external" size={14} />
                Tovrin on the Mod DB
            </button>
            <p>
                Reporting a problem? The manager's log shows what it did and what went wrong. Attach it to your
                message.
            </p>
            <LogButtons className="help-dialog__logs" />
            <div className="modal-dialog__actions">
                <button type="button" className="button" onClick={onClose}>
                    Close
                </button>
            </div>
        </ModalDialog>
    );
}
