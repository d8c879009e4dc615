// The builder's inline confirmation: an "Unsaved changes" notice with the question, "Discard"
// (runs the action) and "Keep editing" (drops the question). Not a dialog, so the cards stay usable.

export interface PendingQuestion {
    text: string;
    action: () => void;
}

export interface BuilderQuestionProps {
    question: PendingQuestion;
    onAnswered: () => void;
}

export function BuilderQuestion({ question, onAnswered }: BuilderQuestionProps) {
    return (
        <div className="builder-pane__question" role="alert">
            <strong>Unsaved changes</strong> <span>{question.text}</span>
            <button
                type="button"
                className="button button--danger"
                onClick={() => {
                    onAnswered();
                    question.action();
                }}
            >
                Discard
            </button>
            <button type="button" className="button" onClick={onAnswered}>
                Keep editing
            </button>
        </div>
    );
}
