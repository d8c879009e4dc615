// The launch dialog: follows the launch the window's listener reports, offers Cancel while the
// launch is still getting ready and confirms the start. It can't be closed by the player; the
// launch's own events close it.

import { commandBindings } from "../app/commands";
import { Icon } from "../controls/Icon";
import { ModalDialog } from "../controls/ModalDialog";
import { markCancelling, useLaunchState } from "./launchListener";
import { launchBarValue, launchText, launchTitle } from "./launchView";
import "./launch.css";

function ignoreClose() {}

export function LaunchDialog() {
    const { progress, backupPercent, cancelling } = useLaunchState();
    if (!progress) return null;
    const started = progress.stage === "started";
    const cancel = () => {
        markCancelling();
        // A failing cancel changes nothing: the launch goes on and its events keep coming.
        commandBindings.cancelLaunch().catch(() => {});
    };
    return (
        <ModalDialog title={launchTitle(progress)} busy onClose={ignoreClose} className="launch-dialog">
            <progress className="launch-dialog__bar" max={1} value={launchBarValue(progress, backupPercent)} />
            <p className="launch-dialog__text" role="status">
                {started ? <Icon name="check" size={16} /> : null}
                {launchText(progress, backupPercent, cancelling)}
            </p>
            {started ? null : (
                <>
                    <p className="launch-dialog__step">
                        Step {progress.step} of {progress.total}
                    </p>
                    <div className="modal-dialog__actions">
                        {progress.canCancel ? <span className="launch-dialog__note">Cancelling removes anything half done.</span> : null}
                        <button
                            type="button"
                            className="button"
                            disabled={!progress.canCancel || cancelling}
                            title={progress.canCancel ? undefined : "The game is already starting"}
                            onClick={cancel}
                        >
                            {cancelling ? "Cancelling…" : "Cancel"}
                        </button>
                    </div>
                </>
            )}
        </ModalDialog>
    );
}
