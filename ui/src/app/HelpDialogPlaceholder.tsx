// Stands in for the help dialog until it is built.

import { ModalDialog } from "../controls/ModalDialog";

export function HelpDialogPlaceholder({ onClose }: { onClose: () => void }) {
    return (
        <ModalDialog title="Help" onClose={onClose}>
            <p>Help is not built yet.</p>
            <div className="modal-dialog__actions">
                <button type="button" className="button" onClick={onClose}>
                    Close
                </button>
            </div>
        </ModalDialog>
    );
}
